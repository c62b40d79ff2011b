// SHA-1 (FIPS 180-4): SHA-0 with a rotation in the message expansion.
#pragma once

#include "hash/digest/HkSHA0.h"
#include "hash/digest/HkSHA1_compress.h"

class TSHA1 final : public TSHA0 {
public:
    Ref<IHash> Clone() override;
    // "shani", "avx2" or "portable".
    std::string GetProvider() const override;

protected:
    // Runs the SHA extensions where the object's features have them, else
    // AVX2 with BMI2, else a portable compression that computes the words of
    // Expand as the steps need them.
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    // A run of blocks goes to one compression in one call.
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;
    // SHA-1's schedule for TSHA0's compression; this class's own
    // compressions produce the same words.
    void Expand(uint32_t* words) override;
};
