// SHA-512/224 (FIPS 180-4): SHA-512 with its own initial value, cut to 28 bytes
// (word 3 gives only its high half).
#pragma once

#include "hash/digest/HkSHA2_512Base.h"

class TSHA2_512_224 final : public TSHA2_512Base {
public:
    TSHA2_512_224();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    TBytes GetResult() override;
};
