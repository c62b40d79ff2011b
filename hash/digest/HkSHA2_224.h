// SHA-224 (FIPS 180-4): SHA-256 with its own initial value, cut to 28 bytes.
#pragma once

#include "hash/digest/HkSHA2_256Base.h"

class TSHA2_224 final : public TSHA2_256Base {
public:
    TSHA2_224();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    TBytes GetResult() override;
};
