// SHA-1 (FIPS 180-4): SHA-0 with a rotation in the message expansion.
#pragma once

#include "hash/digest/HkSHA0.h"
#include "hash/digest/HkSHA1_compress.h"

class TSHA1 final : public TSHA0 {
public:
    Ref<IHash> Clone() override;

protected:
    // Runs the SHA extensions where the processor has them, else the
    // portable compression of TSHA0 with this class's Expand.
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    // A run of blocks goes to the SHA extensions in one call.
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;
    void Expand(uint32_t* words) override;
};
