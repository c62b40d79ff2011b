// SHA-3 (FIPS 202) and the Keccak submission's hashes: one sponge over
// Keccak-f[1600] whose capacity is twice the digest size; the two families
// differ only in the first padding byte.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "hash/core/HkHashKitTypes.h"

class TSHA3 : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    void Initialize() override;
    // "avx512", "avx2" or "portable".
    std::string GetProvider() const override;

protected:
    // Only the sized classes create sponges: their digest sizes (28 to 64
    // bytes) leave a rate of whole lanes that fits the 21-lane block area.
    explicit TSHA3(uint8_t hashSize);

    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;
    TBytes GetResult() override;
    // The domain byte that starts the padding: 0x06 for SHA-3.
    virtual uint8_t GetPaddingByte();

    // Copies lanes, buffer and counter into a clone of the same class.
    void CopySHA3StateTo(TSHA3& clone) const;

    // Lane (x, y) is element x + 5y.
    THashKitUInt64Array State;

private:
    // Absorbs `count` blocks of `rateLanes` words on the best path the object's features allow.
    void Absorb(const uint8_t* blocks, int32_t count, int32_t rateLanes);
};

class TKeccak : public TSHA3 {
protected:
    using TSHA3::TSHA3;
    // The Keccak submission's padding: pad10*1 without a domain suffix.
    uint8_t GetPaddingByte() override;
};

// The sized classes: each fixes its digest size and clones itself.
#define HK_DECLARE_SPONGE(Name, Base)                                                                                  \
    class Name final : public Base {                                                                                   \
    public:                                                                                                            \
        Name();                                                                                                        \
        Ref<IHash> Clone() override;                                                                                   \
    }

HK_DECLARE_SPONGE(TSHA3_224, TSHA3);
HK_DECLARE_SPONGE(TSHA3_256, TSHA3);
HK_DECLARE_SPONGE(TSHA3_384, TSHA3);
HK_DECLARE_SPONGE(TSHA3_512, TSHA3);
HK_DECLARE_SPONGE(TKeccak_224, TKeccak);
HK_DECLARE_SPONGE(TKeccak_256, TKeccak);
HK_DECLARE_SPONGE(TKeccak_288, TKeccak);
HK_DECLARE_SPONGE(TKeccak_384, TKeccak);
HK_DECLARE_SPONGE(TKeccak_512, TKeccak);

#undef HK_DECLARE_SPONGE
