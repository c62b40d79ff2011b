/*
 * Computes xxHash64 with the 64-bit key as seed, over four 64-bit lanes that ProcessStripes feeds
 * with whole 32-byte stripes; fewer than 32 leftover bytes wait in State.Memory between calls.
 * TransformFinal merges the lanes and passes each through MergeRound, or starts from seed plus
 * Prime5 for messages under 32 bytes. It then adds the full 64-bit length, consumes the leftover
 * bytes and avalanches before reinitialising.
 */
#include "hash/checksum/HkXXHash64.h"

#include "hash/checksum/HkChecksumSupport.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashResult.h"

#include <bit>

namespace {

constexpr uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t Prime3 = 0x165667B19E3779F9ull;
constexpr uint64_t Prime4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t Prime5 = 0x27D4EB2F165667C5ull;

inline uint64_t Round(uint64_t accumulator, uint64_t lane)
{
    return std::rotl(accumulator + lane * Prime2, 31) * Prime1;
}

// Re-rounds a lane from zero and folds it into the running hash.
inline uint64_t MergeRound(uint64_t hash, uint64_t lane) { return (hash ^ Round(0, lane)) * Prime1 + Prime4; }

// Hashes `count` whole stripes at `p` into the four lanes.
void ProcessStripes(uint64_t& v1, uint64_t& v2, uint64_t& v3, uint64_t& v4, const uint8_t* p, int32_t count)
{
    uint64_t a = v1, b = v2, c = v3, d = v4;
    for (int32_t i = 0; i < count; ++i, p += 32) {
        a = Round(a, ReadUInt64LE(p, 0));
        b = Round(b, ReadUInt64LE(p, 8));
        c = Round(c, ReadUInt64LE(p, 16));
        d = Round(d, ReadUInt64LE(p, 24));
    }
    v1 = a, v2 = b, v3 = c, v4 = d;
}

} // namespace

TXXHash64::TXXHash64() : THash(8, StripeLength) { State.Memory = TBytes(StripeLength); }

void TXXHash64::Initialize()
{
    HashValue = 0;
    State.V1 = Key + Prime1 + Prime2;
    State.V2 = Key + Prime2;
    State.V3 = Key;
    State.V4 = Key - Prime1;
    State.TotalLength = 0;
    State.MemorySize = 0;
}

void TXXHash64::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    State.TotalLength += static_cast<uint64_t>(length);
    FeedUnits<StripeLength>(
        State.Memory.Data(), State.MemorySize, data.Data() + index, length,
        [this](const uint8_t* p, int32_t count) { ProcessStripes(State.V1, State.V2, State.V3, State.V4, p, count); });
}

Ref<IHashResult> TXXHash64::TransformFinal()
{
    // Under 32 bytes no stripe reached the lanes, so only the seed is used.
    if (State.TotalLength >= StripeLength) {
        HashValue = std::rotl(State.V1, 1) + std::rotl(State.V2, 7) + std::rotl(State.V3, 12) + std::rotl(State.V4, 18);
        HashValue = MergeRound(HashValue, State.V1);
        HashValue = MergeRound(HashValue, State.V2);
        HashValue = MergeRound(HashValue, State.V3);
        HashValue = MergeRound(HashValue, State.V4);
    } else {
        HashValue = Key + Prime5;
    }
    // All 64 bits of the length are added, unlike the 32-bit variant.
    HashValue += State.TotalLength;

    const uint8_t* p = State.Memory.Data();
    const uint8_t* end = p + State.MemorySize;
    // Leftover bytes go eight, then four, then one at a time: 13 bytes are one 8-byte word, one
    // 4-byte word and one single byte. The 4-byte step runs at most once, since fewer than 8 bytes
    // remain by then.
    for (; end - p >= 8; p += 8)
        HashValue = std::rotl(HashValue ^ Round(0, ReadUInt64LE(p, 0)), 27) * Prime1 + Prime4;
    if (end - p >= 4) {
        // The 4-byte word is widened to 64 bits before it is multiplied by Prime1.
        HashValue = std::rotl(HashValue ^ (uint64_t{ReadUInt32LE(p, 0)} * Prime1), 23) * Prime2 + Prime3;
        p += 4;
    }
    for (; p < end; ++p)
        HashValue = std::rotl(HashValue ^ (*p * Prime5), 11) * Prime1;

    HashValue ^= HashValue >> 33;
    HashValue *= Prime2;
    HashValue ^= HashValue >> 29;
    HashValue *= Prime3;
    HashValue ^= HashValue >> 32;

    Ref<IHashResult> result(new THashResult(HashValue));
    Initialize();
    return result;
}

Ref<IHash> TXXHash64::Clone()
{
    auto clone = MakeRef<TXXHash64>();
    // Copying the key keeps the clone's next Initialize on the same seed.
    clone->Key = Key;
    clone->HashValue = HashValue;
    clone->State = State;
    clone->State.Memory = State.Memory.Copy();
    return FinishClone(clone);
}

TBytes TXXHash64::GetKey() { return KeyBytes(Key); }

void TXXHash64::SetKey(const TBytes& value)
{
    Key = IsKeyToStore(value, 8, hkxxhash64::SInvalidKeyLength) ? ReadUInt64LE(value.Data(), 0) : 0;
}

Nullable<int32_t> TXXHash64::GetKeyLength() { return KeyLength(8); }
