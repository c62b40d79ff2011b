/*
 * Computes xxHash32 with the key as seed. TransformBytes counts the length and hands whole 16-byte
 * stripes to ProcessStripes, which runs one Round per 4-byte word on that word's own lane; fewer
 * than 16 leftover bytes wait in State.Memory. TransformFinal merges the lanes, or starts from
 * seed plus Prime5 for messages under 16 bytes. It then adds the length, consumes the leftover
 * bytes, avalanches and reinitialises.
 */
#include "hash/checksum/HkXXHash32.h"

#include "hash/checksum/HkChecksumSupport.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashResult.h"

#include <bit>

namespace {

constexpr uint32_t Prime1 = 0x9E3779B1u;
constexpr uint32_t Prime2 = 0x85EBCA77u;
constexpr uint32_t Prime3 = 0xC2B2AE3Du;
constexpr uint32_t Prime4 = 0x27D4EB2Fu;
constexpr uint32_t Prime5 = 0x165667B1u;

inline uint32_t Round(uint32_t accumulator, uint32_t lane)
{
    accumulator += lane * Prime2;
    // Keeps the compiler from packing the four lanes into one SSE register:
    // without SSE4.1's 32-bit multiply that runs at half the scalar speed.
    __asm__("" : "+r"(accumulator));
    return std::rotl(accumulator, 13) * Prime1;
}

// Hashes `count` whole stripes at `p` into the four lanes.
void ProcessStripes(uint32_t& v1, uint32_t& v2, uint32_t& v3, uint32_t& v4, const uint8_t* p, int32_t count)
{
    uint32_t a = v1, b = v2, c = v3, d = v4;
    for (int32_t i = 0; i < count; ++i, p += 16) {
        a = Round(a, ReadUInt32LE(p, 0));
        b = Round(b, ReadUInt32LE(p, 4));
        c = Round(c, ReadUInt32LE(p, 8));
        d = Round(d, ReadUInt32LE(p, 12));
    }
    v1 = a, v2 = b, v3 = c, v4 = d;
}

} // namespace

TXXHash32::TXXHash32() : THash(4, StripeLength) { State.Memory = TBytes(StripeLength); }

void TXXHash32::Initialize()
{
    HashValue = 0;
    // Unsigned arithmetic wraps: with key 0, V4 is 0x100000000 - 0x9E3779B1 = 0x61C8864F.
    State.V1 = Key + Prime1 + Prime2;
    State.V2 = Key + Prime2;
    State.V3 = Key;
    State.V4 = Key - Prime1;
    State.TotalLength = 0;
    State.MemorySize = 0;
}

void TXXHash32::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    State.TotalLength += static_cast<uint64_t>(length);
    FeedUnits<StripeLength>(
        State.Memory.Data(), State.MemorySize, data.Data() + index, length,
        [this](const uint8_t* p, int32_t count) { ProcessStripes(State.V1, State.V2, State.V3, State.V4, p, count); });
}

Ref<IHashResult> TXXHash32::TransformFinal()
{
    // Below 16 bytes in total no stripe was hashed, so the lanes still hold their starting values
    // and are not used.
    if (State.TotalLength >= StripeLength)
        HashValue = std::rotl(State.V1, 1) + std::rotl(State.V2, 7) + std::rotl(State.V3, 12) + std::rotl(State.V4, 18);
    else
        HashValue = Key + Prime5;
    // Only the low 32 bits of the length are added.
    HashValue += static_cast<uint32_t>(State.TotalLength);

    const uint8_t* p = State.Memory.Data();
    const uint8_t* end = p + State.MemorySize;
    // Leftover bytes go four at a time, then singly: 7 bytes make one word and three single bytes.
    for (; end - p >= 4; p += 4)
        HashValue = std::rotl(HashValue + ReadUInt32LE(p, 0) * Prime3, 17) * Prime4;
    for (; p < end; ++p)
        HashValue = std::rotl(HashValue + *p * Prime5, 11) * Prime1;

    HashValue ^= HashValue >> 15;
    HashValue *= Prime2;
    HashValue ^= HashValue >> 13;
    HashValue *= Prime3;
    HashValue ^= HashValue >> 16;

    Ref<IHashResult> result(new THashResult(HashValue));
    // Runs after the value is taken, ready for the next message under the same key.
    Initialize();
    return result;
}

Ref<IHash> TXXHash32::Clone()
{
    auto clone = MakeRef<TXXHash32>();
    // The key goes along too, so the clone's next Initialize uses the same seed.
    clone->Key = Key;
    clone->HashValue = HashValue;
    clone->State = State;
    clone->State.Memory = State.Memory.Copy();
    return FinishClone(clone);
}

TBytes TXXHash32::GetKey() { return KeyBytes(Key); }

void TXXHash32::SetKey(const TBytes& value)
{
    Key = IsKeyToStore(value, 4, hkxxhash32::SInvalidKeyLength) ? ReadUInt32LE(value.Data(), 0) : 0;
}

Nullable<int32_t> TXXHash32::GetKeyLength() { return KeyLength(4); }
