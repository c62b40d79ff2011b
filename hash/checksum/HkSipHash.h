// SipHash-c-d, the keyed 64-bit hash; the digest is the 64-bit result least
// significant byte first, as the algorithm's authors print it.
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

namespace hksiphash {
inline constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
} // namespace hksiphash

class TSipHash : public THash, public virtual IHash64, public virtual IHashWithKey, public virtual ITransformCore {
public:
    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;

    TBytes GetKey() override;
    // Empty: the built-in key; otherwise exactly 16 bytes, k0 then k1, each
    // read little-endian. Takes effect at the next Initialize.
    void SetKey(const TBytes& value) override;
    Nullable<int32_t> GetKeyLength() override;

protected:
    // Sets the built-in key; the round counts stay 0.
    TSipHash(int32_t hashSize, int32_t blockSize);

    // The byte that the finalisation xors into V2.
    virtual uint8_t GetMagicXor();

    // Copies state, key, counters and buffered bytes into a clone.
    void CopyStateTo(TSipHash& clone) const;

    uint64_t V0 = 0, V1 = 0, V2 = 0, V3 = 0;
    uint64_t Key0 = 0, Key1 = 0;
    uint64_t TotalLength = 0;
    uint64_t HashValue = 0;
    TBytes Buffer;
    int32_t CompressionRounds = 0;
    int32_t FinalizationRounds = 0;
    int32_t BufferedCount = 0;

private:
    static constexpr int32_t WordLength = 8;

    void SetDefaultKey();
    void CompressWords(const uint8_t* p, int32_t count);
    uint64_t BuildFinalBlock() const;
    void Finish();
};

class TSipHash2_4 final : public TSipHash {
public:
    TSipHash2_4(int32_t compressionRounds, int32_t finalizationRounds);
    Ref<IHash> Clone() override;
};
