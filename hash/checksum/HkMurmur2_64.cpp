#include "hash/checksum/HkMurmur2_64.h"

#include "hash/checksum/HkChecksumSupport.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/core/HkHashResult.h"

#include <cstring>

namespace {

constexpr uint64_t M = 0xC6A4A7935BD1E995ull;
constexpr int R = 47;

// The value before the first word. The length mixes in as the signed count
// it is, widened with its sign: below 2^31 bytes that is the reference's
// 32-bit count, beyond it the 64-bit length.
uint64_t StartValue(uint64_t seed, int64_t length) { return seed ^ (static_cast<uint64_t>(length) * M); }

// Mixes `words` whole 8-byte words at `data`, read little-endian, into h.
inline uint64_t MixWords(uint64_t h, const uint8_t* data, int64_t words)
{
    for (const uint8_t* end = data + 8 * words; data != end; data += 8) {
        uint64_t k = ReadUInt64LE(data, 0);
        k *= M;
        k ^= k >> R;
        k *= M;
        h ^= k;
        h *= M;
    }
    return h;
}

// Mixes in the 0 to 7 bytes after the last whole word, then the final mix.
uint64_t Finish(uint64_t h, const uint8_t* tail, int32_t rest)
{
    if (rest > 0) {
        for (int32_t i = rest - 1; i >= 0; --i)
            h ^= uint64_t{tail[i]} << (8 * i);
        h *= M;
    }
    h ^= h >> R;
    h *= M;
    h ^= h >> R;
    return h;
}

uint64_t MurmurHash64A(const uint8_t* data, int64_t length, uint64_t seed)
{
    const int64_t words = length / 8;
    return Finish(MixWords(StartValue(seed, length), data, words), data + 8 * words, static_cast<int32_t>(length % 8));
}

// This library's decision: nothing hashed gives zero, and the seed takes no part.
Ref<IHashResult> Digest(int64_t length, uint64_t value)
{
    return Ref<IHashResult>(new THashResult(length == 0 ? uint64_t{0} : value));
}

[[noreturn]] void RaiseLengthNotAsAnnounced(int64_t announced, int64_t length)
{
    throw EInvalidOperationHashKitException(Format(hkmurmur2_64::SLengthNotAsAnnounced, {announced, length}));
}

} // namespace

TMurmur2_64::TMurmur2_64() : TMultipleTransformNonBlock(8, 8) {}

void TMurmur2_64::Initialize()
{
    WorkingKey = Key;
    Streaming = false;
    TMultipleTransformNonBlock::Initialize();
}

bool TMurmur2_64::PrepareToFeed(int64_t count, bool endsMessage)
{
    // Only a message that nothing was fed to yet can be hashed from its start.
    if (!endsMessage || Streaming || count <= 0 || Buffer->GetSize() != 0)
        return TMultipleTransformNonBlock::PrepareToFeed(count, endsMessage);
    Streaming = true;
    AnnouncedLength = count;
    FedLength = 0;
    Running = StartValue(WorkingKey, count);
    PartialCount = 0;
    return true;
}

void TMurmur2_64::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    if (!Streaming) {
        TMultipleTransformNonBlock::TransformBytes(data, index, length);
        return;
    }
    CheckRange(data, index, length);
    // The start value holds the announced length: a longer message cannot be hashed any more.
    if (length > AnnouncedLength - FedLength)
        RaiseLengthNotAsAnnounced(AnnouncedLength, FedLength + length);
    FedLength += length;
    FeedUnits<8>(PartialWord, PartialCount, data.Data() + index, length,
                 [this](const uint8_t* words, int32_t count) { Running = MixWords(Running, words, count); });
}

Ref<IHashResult> TMurmur2_64::TransformFinal()
{
    if (!Streaming)
        return TMultipleTransformNonBlock::TransformFinal();
    const int64_t announced = AnnouncedLength;
    const int64_t fed = FedLength;
    const uint64_t value = Finish(Running, PartialWord, PartialCount);
    Initialize();
    // Only after an error in the middle of the message (the stream ended early) can it fall short.
    if (fed != announced)
        RaiseLengthNotAsAnnounced(announced, fed);
    return Digest(fed, value);
}

Ref<IHashResult> TMurmur2_64::ComputeAggregatedBytes(const TBytes& data)
{
    return Digest(data.Length(), MurmurHash64A(data.Data(), data.Length(), WorkingKey));
}

Ref<IHash> TMurmur2_64::Clone()
{
    auto clone = MakeRef<TMurmur2_64>();
    clone->Key = Key;
    clone->WorkingKey = WorkingKey;
    clone->Streaming = Streaming;
    clone->AnnouncedLength = AnnouncedLength;
    clone->FedLength = FedLength;
    clone->Running = Running;
    std::memcpy(clone->PartialWord, PartialWord, sizeof PartialWord);
    clone->PartialCount = PartialCount;
    CopyCollectedInto(*clone);
    return FinishClone(clone);
}

TBytes TMurmur2_64::GetKey() { return KeyBytes(Key); }

void TMurmur2_64::SetKey(const TBytes& value)
{
    Key = IsKeyToStore(value, 8, hkmurmur2_64::SInvalidKeyLength) ? ReadUInt64LE(value.Data(), 0) : 0;
}

Nullable<int32_t> TMurmur2_64::GetKeyLength() { return KeyLength(8); }
