/*
 * Implements SipHash with the compression and finalisation round counts held as fields. Initialize
 * keys the four state words, and TransformBytes counts the length and compresses each whole 8-byte
 * word with CompressionRounds rounds, leaving a partial word in Buffer. Finish builds the last
 * word from those bytes and the length, xors in the magic byte, runs FinalizationRounds rounds and
 * xors the four words into HashValue. TransformFinal writes that value out before reinitialising.
 * TSipHash2_4 takes its round counts in its constructor.
 */
#include "hash/checksum/HkSipHash.h"

#include "hash/checksum/HkChecksumSupport.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashResult.h"

#include <bit>

namespace {

// The built-in key is the bytes 00 01 02 .. 0F, the key of the algorithm's
// published test vector, so anyone can reproduce our digests elsewhere.
// As 32-bit words: the low and high halves of k0, then those of k1.
constexpr uint32_t DefaultKeyWords[4] = {0x03020100u, 0x07060504u, 0x0B0A0908u, 0x0F0E0D0Cu};

// A working copy of V0 to V3: callers load it, run their words through it and store it back.
struct SipState {
    uint64_t v0, v1, v2, v3;

    // One SipRound: add-rotate-xor steps first within the pairs (v0, v1) and (v2, v3), then across
    // them as (v0, v3) and (v2, v1).
    void Round()
    {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void Rounds(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Round();
    }

    // A message word enters v3 before the rounds and v0 after them.
    void Compress(uint64_t m, int32_t rounds)
    {
        v3 ^= m;
        Rounds(rounds);
        v0 ^= m;
    }
};

// The word loop with the round count fixed, so that the rounds unroll.
template <int32_t Rounds>
void CompressFixed(SipState& s, const uint8_t* p, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        s.Compress(ReadUInt64LE(p, 8 * i), Rounds);
}

} // namespace

TSipHash::TSipHash(int32_t hashSize, int32_t blockSize) : THash(hashSize, blockSize), Buffer(WordLength)
{
    SetDefaultKey();
}

void TSipHash::SetDefaultKey()
{
    // This gives Key0 = 0x0706050403020100 and Key1 = 0x0F0E0D0C0B0A0908, the same values SetKey
    // would read from those 16 bytes.
    Key0 = uint64_t{DefaultKeyWords[0]} | (uint64_t{DefaultKeyWords[1]} << 32);
    Key1 = uint64_t{DefaultKeyWords[2]} | (uint64_t{DefaultKeyWords[3]} << 32);
}

uint8_t TSipHash::GetMagicXor() { return 0xFF; }

void TSipHash::Initialize()
{
    V0 = 0x736F6D6570736575ull;
    V1 = 0x646F72616E646F6Dull;
    V2 = 0x6C7967656E657261ull;
    V3 = 0x7465646279746573ull;
    TotalLength = 0;
    BufferedCount = 0;
    // The key is mixed into the starting words only here, so a SetKey changes the digest from the
    // next Initialize on.
    V3 ^= Key1;
    V2 ^= Key0;
    V1 ^= Key1;
    V0 ^= Key0;
    HashValue = 0;
}

void TSipHash::CompressWords(const uint8_t* p, int32_t count)
{
    SipState s{V0, V1, V2, V3};
    // The fixed-count path is taken only for 2 rounds; any other count goes through the loop that
    // passes the count on each call.
    if (CompressionRounds == 2)
        CompressFixed<2>(s, p, count);
    else
        for (int32_t i = 0; i < count; ++i)
            s.Compress(ReadUInt64LE(p, 8 * i), CompressionRounds);
    V0 = s.v0, V1 = s.v1, V2 = s.v2, V3 = s.v3;
}

void TSipHash::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    TotalLength += static_cast<uint64_t>(length);
    FeedUnits<WordLength>(Buffer.Data(), BufferedCount, data.Data() + index, length,
                          [this](const uint8_t* p, int32_t count) { CompressWords(p, count); });
}

uint64_t TSipHash::BuildFinalBlock() const
{
    // The top byte holds the length mod 256 and the tail bytes sit below it, little-endian. A
    // 13-byte message with 5 bytes left in Buffer gives 0x0D in byte 7 and those 5 bytes in bytes
    // 0 to 4.
    uint64_t b = (TotalLength & 0xFF) << 56;
    for (int32_t j = 0; j < BufferedCount; ++j)
        b |= uint64_t{Buffer[j]} << (8 * j);
    return b;
}

void TSipHash::Finish()
{
    SipState s{V0, V1, V2, V3};
    s.Compress(BuildFinalBlock(), CompressionRounds);
    s.v2 ^= GetMagicXor();
    s.Rounds(FinalizationRounds);
    V0 = s.v0, V1 = s.v1, V2 = s.v2, V3 = s.v3;
    HashValue = V0 ^ V1 ^ V2 ^ V3;
}

Ref<IHashResult> TSipHash::TransformFinal()
{
    Finish();
    TBytes digest(GetHashSize());
    WriteUInt64LE(digest.Data(), 0, HashValue);
    Ref<IHashResult> result(new THashResult(digest));
    Initialize();
    return result;
}

TBytes TSipHash::GetKey()
{
    TBytes key(16);
    WriteUInt64LE(key.Data(), 0, Key0);
    WriteUInt64LE(key.Data(), 8, Key1);
    return key;
}

void TSipHash::SetKey(const TBytes& value)
{
    if (!IsKeyToStore(value, 16, hksiphash::SInvalidKeyLength)) {
        SetDefaultKey();
        return;
    }
    Key0 = ReadUInt64LE(value.Data(), 0);
    Key1 = ReadUInt64LE(value.Data(), 8);
}

Nullable<int32_t> TSipHash::GetKeyLength() { return KeyLength(16); }

void TSipHash::CopyStateTo(TSipHash& clone) const
{
    clone.V0 = V0, clone.V1 = V1, clone.V2 = V2, clone.V3 = V3;
    clone.Key0 = Key0, clone.Key1 = Key1;
    clone.HashValue = HashValue;
    clone.TotalLength = TotalLength;
    clone.CompressionRounds = CompressionRounds;
    clone.FinalizationRounds = FinalizationRounds;
    clone.BufferedCount = BufferedCount;
    clone.Buffer = Buffer.Copy();
}

TSipHash2_4::TSipHash2_4(int32_t compressionRounds, int32_t finalizationRounds) : TSipHash(8, 8)
{
    CompressionRounds = compressionRounds;
    FinalizationRounds = finalizationRounds;
}

Ref<IHash> TSipHash2_4::Clone()
{
    // The round counts passed here are overwritten by CopyStateTo with this object's own.
    auto clone = MakeRef<TSipHash2_4>(2, 4);
    CopyStateTo(*clone);
    return FinishClone(clone);
}
