#include "hash/checksum/HkMurmur2_64.h"

#include "hash/checksum/HkChecksumSupport.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashResult.h"

namespace {

constexpr uint64_t M = 0xC6A4A7935BD1E995ull;
constexpr int R = 47;

uint64_t MurmurHash64A(const uint8_t* data, int32_t length, uint64_t seed)
{
    // The length mixes in as the signed count it is, widened with its sign.
    uint64_t h = seed ^ (static_cast<uint64_t>(int64_t{length}) * M);
    const int32_t words = length / 8;
    for (int32_t i = 0; i < words; ++i) {
        uint64_t k = ReadUInt64LE(data, 8 * i);
        k *= M;
        k ^= k >> R;
        k *= M;
        h ^= k;
        h *= M;
    }
    const int32_t rest = length & 7;
    if (rest > 0) {
        const uint8_t* tail = data + 8 * words;
        for (int32_t i = rest - 1; i >= 0; --i)
            h ^= uint64_t{tail[i]} << (8 * i);
        h *= M;
    }
    h ^= h >> R;
    h *= M;
    h ^= h >> R;
    return h;
}

} // namespace

TMurmur2_64::TMurmur2_64() : TMultipleTransformNonBlock(8, 8) {}

void TMurmur2_64::Initialize()
{
    WorkingKey = Key;
    TMultipleTransformNonBlock::Initialize();
}

Ref<IHashResult> TMurmur2_64::ComputeAggregatedBytes(const TBytes& data)
{
    // This library's decision: nothing hashed gives zero, and the seed takes no part.
    if (data.Length() == 0)
        return Ref<IHashResult>(new THashResult(uint64_t{0}));
    return Ref<IHashResult>(new THashResult(MurmurHash64A(data.Data(), data.Length(), WorkingKey)));
}

Ref<IHash> TMurmur2_64::Clone()
{
    auto clone = MakeRef<TMurmur2_64>();
    clone->Key = Key;
    clone->WorkingKey = WorkingKey;
    CopyCollectedInto(*clone);
    return FinishClone(clone);
}

TBytes TMurmur2_64::GetKey() { return KeyBytes(Key); }

void TMurmur2_64::SetKey(const TBytes& value)
{
    Key = IsKeyToStore(value, 8, hkmurmur2_64::SInvalidKeyLength) ? ReadUInt64LE(value.Data(), 0) : 0;
}

Nullable<int32_t> TMurmur2_64::GetKeyLength() { return KeyLength(8); }
