// GOST R 34.11-2012 "Streebog" (RFC 6986), 512- and 256-bit digests.
#pragma once

#include "hash/core/HkHash.h"

namespace hkgost3411_2012 {
inline constexpr const char* SInvalidIVLength = "The starting value must be 64 bytes long, not %d";
} // namespace hkgost3411_2012

// The 512-bit numbers of the algorithm (chaining value, counters, blocks) are
// held as eight 64-bit words, word 0 the least significant, read from the
// message little-endian: the first message byte is the least significant
// byte of its block, as the standard numbers them. The digest bytes come out
// in the same order, which is how common tools print them.
class TGOST3411_2012 : public THash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    // The top HashSize bytes of the 512-bit final value.
    Ref<IHashResult> TransformFinal() override;

protected:
    // `iv` must hold 64 bytes; it is copied.
    TGOST3411_2012(int32_t hashSize, const TBytes& iv);

    // Copies everything but the sizes into a clone of the same class.
    void CopyStateTo(TGOST3411_2012& clone) const;

private:
    void ProcessBlock(const uint8_t* block);

    uint64_t IV[8] = {};
    // The count of message bits, and the sum modulo 2^512 of the message blocks.
    uint64_t N[8] = {};
    uint64_t Sigma[8] = {};
    uint64_t H[8] = {};
    // A partial block, in message order, and the number of bytes it holds.
    uint8_t Block[64] = {};
    int32_t BlockLength = 0;
};

class TGOST3411_2012_256 final : public TGOST3411_2012 {
public:
    TGOST3411_2012_256();
    Ref<IHash> Clone() override;
};

class TGOST3411_2012_512 final : public TGOST3411_2012 {
public:
    TGOST3411_2012_512();
    Ref<IHash> Clone() override;
};
