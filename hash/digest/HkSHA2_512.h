// SHA-512 (FIPS 180-4).
#pragma once

#include "hash/digest/HkSHA2_512Base.h"

class TSHA2_512 final : public TSHA2_512Base {
public:
    TSHA2_512();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    // Returns all eight state words big-endian: 8 × 8 = 64 bytes.
    TBytes GetResult() override;
};
