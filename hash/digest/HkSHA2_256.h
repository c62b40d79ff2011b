// SHA-256 (FIPS 180-4).
#pragma once

#include "hash/digest/HkSHA2_256Base.h"

class TSHA2_256 final : public TSHA2_256Base {
public:
    TSHA2_256();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    // Returns all eight state words big-endian: 8 × 4 = 32 bytes.
    TBytes GetResult() override;
};
