// The SHA-2 compression and padding of the 64-bit-word digests (SHA-384,
// SHA-512, SHA-512/224, SHA-512/256; FIPS 180-4): 128-byte blocks, eight
// state words, a 128-bit length field.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TSHA2_512Base : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    // "avx512", "avx2" or "portable".
    std::string GetProvider() const override;

protected:
    explicit TSHA2_512Base(int32_t hashSize);

    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    // The whole blocks of the caller's array go to the compression together,
    // so that it can schedule two at once.
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;

    // Copies state, buffer and counter into a clone of the same class.
    void CopySHA2StateTo(TSHA2_512Base& clone) const;
    // Loads the initial hash value, then empties the buffer and the counter.
    void Start(const uint64_t (&initial)[8]);
    // The first `words` state words big-endian, cut to HashSize bytes.
    TBytes StateBytes(int32_t words);

    THashKitUInt64Array State;

private:
    // Compresses `count` consecutive blocks on the best path the object's features allow.
    void Compress(const uint8_t* blocks, int32_t count);
};
