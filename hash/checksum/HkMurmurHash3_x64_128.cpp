/*
 * Computes MurmurHash3's x64 128-bit variant over a message fed in any number of pieces.
 * TransformBytes adds each piece to the length count and hands whole 16-byte blocks to
 * ProcessBlocks, which updates the two lanes H1 and H2, while bytes short of a block wait in
 * Buffer. TransformFinal runs Finish, which folds in that tail and the length and mixes the lanes.
 * It then writes the digest and reinitialises, so the object can start the next message at once.
 */
#include "hash/checksum/HkMurmurHash3_x64_128.h"

#include "hash/checksum/HkChecksumSupport.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashResult.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint64_t C1 = 0x87C37B91114253D5ull;
constexpr uint64_t C2 = 0x4CF5AD432745937Full;

inline uint64_t Mix1(uint64_t k) { return std::rotl(k * C1, 31) * C2; }
inline uint64_t Mix2(uint64_t k) { return std::rotl(k * C2, 33) * C1; }

inline uint64_t FMix64(uint64_t k)
{
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    k ^= k >> 33;
    return k;
}

// The bytes [from, to) of the tail as a little-endian word.
inline uint64_t TailWord(const uint8_t* tail, int32_t from, int32_t to)
{
    // Built from the last byte down, so the first byte ends lowest: tail bytes 01 02 03 give
    // 0x030201.
    uint64_t k = 0;
    for (int32_t i = to - 1; i >= from; --i)
        k = (k << 8) | tail[i];
    return k;
}

} // namespace

TMurmurHash3_x64_128::TMurmurHash3_x64_128() : THash(16, BlockLength), Buffer(BlockLength) {}

void TMurmurHash3_x64_128::Initialize()
{
    // The 32-bit seed is widened to 64 bits and starts both lanes.
    H1 = H2 = Key;
    TotalLength = 0;
    BufferedCount = 0;
}

void TMurmurHash3_x64_128::ProcessBlocks(const uint8_t* p, int32_t count)
{
    uint64_t h1 = H1, h2 = H2;
    for (int32_t i = 0; i < count; ++i, p += BlockLength) {
        h1 ^= Mix1(ReadUInt64LE(p, 0));
        h1 = (std::rotl(h1, 27) + h2) * 5 + 0x52DCE729u;
        h2 ^= Mix2(ReadUInt64LE(p, 8));
        h2 = (std::rotl(h2, 31) + h1) * 5 + 0x38495AB5u;
    }
    H1 = h1, H2 = h2;
}

void TMurmurHash3_x64_128::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    TotalLength += static_cast<uint64_t>(length);
    FeedUnits<BlockLength>(Buffer.Data(), BufferedCount, data.Data() + index, length,
                           [this](const uint8_t* p, int32_t count) { ProcessBlocks(p, count); });
}

void TMurmurHash3_x64_128::Finish()
{
    const uint8_t* tail = Buffer.Data();
    const int32_t n = BufferedCount;
    // With n tail bytes, bytes 8 to n-1 go to H2 and bytes 0 to min(n,8)-1 go to H1. For n = 11,
    // H2 mixes bytes 8 to 10 and H1 bytes 0 to 7; for n = 5 only H1 changes.
    if (n > 8)
        H2 ^= Mix2(TailWord(tail, 8, n));
    if (n > 0)
        H1 ^= Mix1(TailWord(tail, 0, std::min(n, 8)));

    H1 ^= TotalLength, H2 ^= TotalLength;
    H1 += H2, H2 += H1;
    H1 = FMix64(H1), H2 = FMix64(H2);
    H1 += H2, H2 += H1;
}

Ref<IHashResult> TMurmurHash3_x64_128::TransformFinal()
{
    Finish();
    TBytes digest(GetHashSize());
    WriteUInt64BE(digest.Data(), 0, H1);
    WriteUInt64BE(digest.Data(), 8, H2);
    Ref<IHashResult> result(new THashResult(digest));
    // Runs after the digest is written, since it sets H1 and H2 back to the key.
    Initialize();
    return result;
}

Ref<IHash> TMurmurHash3_x64_128::Clone()
{
    auto clone = MakeRef<TMurmurHash3_x64_128>();
    clone->Key = Key;
    clone->H1 = H1, clone->H2 = H2;
    clone->TotalLength = TotalLength;
    clone->BufferedCount = BufferedCount;
    clone->Buffer = Buffer.Copy();
    return FinishClone(clone);
}

TBytes TMurmurHash3_x64_128::GetKey() { return KeyBytes(Key); }

void TMurmurHash3_x64_128::SetKey(const TBytes& value)
{
    Key = IsKeyToStore(value, 4, hkmurmurhash3_x64_128::SInvalidKeyLength) ? ReadUInt32LE(value.Data(), 0) : 0;
}

Nullable<int32_t> TMurmurHash3_x64_128::GetKeyLength() { return KeyLength(4); }
