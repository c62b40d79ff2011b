/*
 * Computes MurmurHash3's x86 128-bit variant with four 32-bit lanes, H1 to H4, fed in pieces.
 * TransformBytes counts the length and passes whole 16-byte blocks to ProcessBlocks, where each
 * block's four little-endian words go one to each lane and each lane then adds its neighbour;
 * bytes short of a block wait in Buffer. Finish mixes that tail and the length in and cross-adds
 * the lanes around a per-lane final mix. TransformFinal writes the lanes in order and
 * reinitialises for the next message.
 */
#include "hash/checksum/HkMurmurHash3_x86_128.h"

#include "hash/checksum/HkChecksumSupport.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashResult.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint32_t C1 = 0x239B961Bu;
constexpr uint32_t C2 = 0xAB0E9789u;
constexpr uint32_t C3 = 0x38B34AE5u;
constexpr uint32_t C4 = 0xA1E38B93u;

// The word mixes of the four lanes, each with its own constants.
inline uint32_t Mix1(uint32_t k) { return std::rotl(k * C1, 15) * C2; }
inline uint32_t Mix2(uint32_t k) { return std::rotl(k * C2, 16) * C3; }
inline uint32_t Mix3(uint32_t k) { return std::rotl(k * C3, 17) * C4; }
inline uint32_t Mix4(uint32_t k) { return std::rotl(k * C4, 18) * C1; }

inline uint32_t FMix32(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// The bytes [from, to) of the tail as a little-endian word.
inline uint32_t TailWord(const uint8_t* tail, int32_t from, int32_t to)
{
    // The first byte ends lowest: tail bytes 0A 0B give 0x0B0A.
    uint32_t k = 0;
    for (int32_t i = to - 1; i >= from; --i)
        k = (k << 8) | tail[i];
    return k;
}

} // namespace

TMurmurHash3_x86_128::TMurmurHash3_x86_128() : THash(16, BlockLength), Buffer(BlockLength) {}

void TMurmurHash3_x86_128::Initialize()
{
    // Every lane starts at the seed, so key 0 starts from all zeros.
    H1 = H2 = H3 = H4 = Key;
    TotalLength = 0;
    BufferedCount = 0;
}

void TMurmurHash3_x86_128::ProcessBlocks(const uint8_t* p, int32_t count)
{
    uint32_t h1 = H1, h2 = H2, h3 = H3, h4 = H4;
    // Each lane's update adds the lane after it, and H4 takes the freshly updated H1, so these
    // steps must stay in this order.
    for (int32_t i = 0; i < count; ++i, p += BlockLength) {
        h1 ^= Mix1(ReadUInt32LE(p, 0));
        h1 = (std::rotl(h1, 19) + h2) * 5 + 0x561CCD1Bu;
        h2 ^= Mix2(ReadUInt32LE(p, 4));
        h2 = (std::rotl(h2, 17) + h3) * 5 + 0x0BCAA747u;
        h3 ^= Mix3(ReadUInt32LE(p, 8));
        h3 = (std::rotl(h3, 15) + h4) * 5 + 0x96CD1C35u;
        h4 ^= Mix4(ReadUInt32LE(p, 12));
        h4 = (std::rotl(h4, 13) + h1) * 5 + 0x32AC3B17u;
    }
    H1 = h1, H2 = h2, H3 = h3, H4 = h4;
}

void TMurmurHash3_x86_128::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    TotalLength += static_cast<uint32_t>(length);
    FeedUnits<BlockLength>(Buffer.Data(), BufferedCount, data.Data() + index, length,
                           [this](const uint8_t* p, int32_t count) { ProcessBlocks(p, count); });
}

void TMurmurHash3_x86_128::Finish()
{
    const uint8_t* tail = Buffer.Data();
    const int32_t n = BufferedCount;
    // The tail of n bytes is taken in 4-byte slices from the top down. For n = 13, H4 takes byte
    // 12, H3 bytes 8 to 11, H2 bytes 4 to 7 and H1 bytes 0 to 3; for n = 6 only H2 (bytes 4 and 5)
    // and H1 change.
    if (n > 12)
        H4 ^= Mix4(TailWord(tail, 12, n));
    if (n > 8)
        H3 ^= Mix3(TailWord(tail, 8, std::min(n, 12)));
    if (n > 4)
        H2 ^= Mix2(TailWord(tail, 4, std::min(n, 8)));
    if (n > 0)
        H1 ^= Mix1(TailWord(tail, 0, std::min(n, 4)));

    H1 ^= TotalLength, H2 ^= TotalLength, H3 ^= TotalLength, H4 ^= TotalLength;
    // H1 takes the sum of the other three before they each add the new H1, and the same pattern
    // repeats after the final mix.
    H1 += H2 + H3 + H4;
    H2 += H1, H3 += H1, H4 += H1;
    H1 = FMix32(H1), H2 = FMix32(H2), H3 = FMix32(H3), H4 = FMix32(H4);
    H1 += H2 + H3 + H4;
    H2 += H1, H3 += H1, H4 += H1;
}

Ref<IHashResult> TMurmurHash3_x86_128::TransformFinal()
{
    Finish();
    TBytes digest(GetHashSize());
    WriteUInt32BE(digest.Data(), 0, H1);
    WriteUInt32BE(digest.Data(), 4, H2);
    WriteUInt32BE(digest.Data(), 8, H3);
    WriteUInt32BE(digest.Data(), 12, H4);
    Ref<IHashResult> result(new THashResult(digest));
    // Runs after the digest bytes are written, since it overwrites H1 to H4 with the key.
    Initialize();
    return result;
}

Ref<IHash> TMurmurHash3_x86_128::Clone()
{
    auto clone = MakeRef<TMurmurHash3_x86_128>();
    clone->Key = Key;
    clone->H1 = H1, clone->H2 = H2, clone->H3 = H3, clone->H4 = H4;
    clone->TotalLength = TotalLength;
    clone->BufferedCount = BufferedCount;
    clone->Buffer = Buffer.Copy();
    return FinishClone(clone);
}

TBytes TMurmurHash3_x86_128::GetKey() { return KeyBytes(Key); }

void TMurmurHash3_x86_128::SetKey(const TBytes& value)
{
    Key = IsKeyToStore(value, 4, hkmurmurhash3_x86_128::SInvalidKeyLength) ? ReadUInt32LE(value.Data(), 0) : 0;
}

Nullable<int32_t> TMurmurHash3_x86_128::GetKeyLength() { return KeyLength(4); }
