// The SHA-2 compression and padding of the 32-bit-word digests (SHA-224,
// SHA-256; FIPS 180-4): 64-byte blocks, eight state words.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "hash/digest/HkSHA2_256Base_compress.h"

class TSHA2_256Base : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    // "shani", "avx2" or "portable".
    std::string GetProvider() const override;

protected:
    explicit TSHA2_256Base(int32_t hashSize);

    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;

    // Copies state, buffer and counter into a clone of the same class.
    void CopySHA2StateTo(TSHA2_256Base& clone) const;
    // Loads the initial hash value, then empties the buffer and the counter.
    void Start(const uint32_t (&initial)[8]);
    // The first `words` state words big-endian.
    TBytes StateBytes(int32_t words);

    THashKitUInt32Array State;

private:
    // Compresses `count` consecutive blocks on the best path the object's features allow.
    void Compress(const uint8_t* blocks, int32_t count);
};
