// SHA-384 (FIPS 180-4): SHA-512 with its own initial value, cut to 48 bytes.
#pragma once

#include "hash/digest/HkSHA2_512Base.h"

class TSHA2_384 final : public TSHA2_512Base {
public:
    TSHA2_384();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    TBytes GetResult() override;
};
