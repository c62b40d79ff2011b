#include "hash/core/HkHash.h"

#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/core/HkReadAhead.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int32_t kDefaultBufferSize = 64 * 1024;

// Reading ahead pays for its threads only on inputs of some size. It reads
// kReadAheadChunk at a time where the chunks are smaller (the digest does not
// depend on how the bytes are split): a read of the system's cache and a
// hand-over between threads cost the same for a larger chunk, and the copy
// still fits in the cache of the processor that hashes it. The ring has
// room for kReadAheadBytes of chunks (two for chunks of that size); each
// thread reads ahead one chunk at a time.
constexpr int32_t kReadAheadMinimumChunk = 16 * 1024;
constexpr int32_t kReadAheadMaximumChunk = 8 * 1024 * 1024;
constexpr int64_t kReadAheadMinimumBytes = 1024 * 1024;
constexpr int64_t kReadAheadBytes = 2048 * 1024;
constexpr int32_t kReadAheadChunk = 256 * 1024;

void CheckLength(int64_t length)
{
    if (length < -1)
        throw EArgumentOutOfRangeHashKitException(Format(hkhash::SInvalidLength, {length}));
}
} // namespace

THash::THash(int32_t hashSize, int32_t blockSize)
    : BufferSize(kDefaultBufferSize), BlockSize(blockSize), HashSize(hashSize)
{
}

int32_t THash::GetBlockSize() { return BlockSize; }
void THash::SetBlockSize(int32_t value) { BlockSize = value; }
int32_t THash::GetHashSize() { return HashSize; }
void THash::SetHashSize(int32_t value) { HashSize = value; }
std::string THash::GetName() { return ClassName(); }
int32_t THash::GetBufferSize() { return BufferSize; }

void THash::SetBufferSize(int32_t value)
{
    if (value < 1)
        throw EArgumentHashKitException(hkhash::SInvalidBufferSize);
    BufferSize = value;
}

void THash::RaiseRangeOutsideArray(const TBytes& data, int32_t index, int64_t length)
{
    throw EArgumentOutOfRangeHashKitException(
        Format(hkhash::SRangeOutsideArray, {length, int64_t{index}, int64_t{data.Length()}}));
}

bool THash::PrepareToFeed(int64_t, bool) { return false; }

void THash::TransformString(const std::string& text, const TEncoding* encoding)
{
    TransformBytes(StringToBytes(text, encoding));
}

void THash::TransformBytes(const TBytes& data) { TransformBytes(data, 0, data.Length()); }

void THash::TransformBytes(const TBytes& data, int32_t index)
{
    // In 64 bits: for the most negative indexes the length to the end exceeds 32.
    const int64_t length = int64_t{data.Length()} - index;
    if (length > INT32_MAX)
        RaiseRangeOutsideArray(data, index, length);
    TransformBytes(data, index, static_cast<int32_t>(length));
}

void THash::TransformUntyped(const void* data, int64_t length) { FeedUntyped(data, length, false); }

void THash::FeedUntyped(const void* data, int64_t length, bool endsMessage)
{
    const int32_t chunk = BufferSize <= length ? BufferSize : kDefaultBufferSize;
    if (data == nullptr || length <= 0)
        return;
    PrepareToFeed(length, endsMessage);
    // The chunks are fed straight from the caller's memory (no hash writes
    // to what it is fed), through views of as many whole chunks as an array
    // can span, so that every chunk is the one a copy would have held.
    const int64_t window = std::numeric_limits<int32_t>::max() / chunk * int64_t{chunk};
    auto* p = static_cast<uint8_t*>(const_cast<void*>(data));
    while (length > 0) {
        const auto span = static_cast<int32_t>(std::min(length, window));
        const TBytes view = TBytes::View(p, span);
        for (int64_t index = 0; index < span; index += chunk)
            TransformBytes(view, static_cast<int32_t>(index),
                           static_cast<int32_t>(std::min<int64_t>(chunk, span - index)));
        p += span;
        length -= span;
    }
}

void THash::TransformStream(TStream* stream, int64_t length) { FeedStream(stream, length, nullptr, false); }

void THash::FeedStream(TStream* stream, int64_t length, TFileStream* file, bool endsMessage)
{
    if (stream == nullptr)
        throw EArgumentNilHashKitException(hkhash::SAStreamNilError);
    CheckLength(length);
    const int64_t position = stream->GetPosition();
    const int64_t size = stream->GetSize();
    // Written as a difference so that no sum can overflow.
    if (length >= 0 && length > size - position)
        throw EIndexOutOfRangeHashKitException(hkhash::SReadBeyondStreamEndError);
    if (position >= size)
        return;
    const int32_t chunk = BufferSize <= size ? BufferSize : kDefaultBufferSize;
    const int64_t toRead = length == -1 ? size - position : length;
    // A hash that took toRead as its message's length gets exactly that many bytes.
    if (PrepareToFeed(toRead, endsMessage))
        length = toRead;
    // A file of our own that ends before the size it had now has changed; a
    // caller's stream read to its end ends where it ends.
    const int64_t expected = file != nullptr ? toRead : 0;
    // Reading ahead pays on large files only; a caller's stream is read on
    // the caller's thread, which it may expect.
    const bool readAhead = file != nullptr && chunk >= kReadAheadMinimumChunk && chunk <= kReadAheadMaximumChunk &&
                           toRead >= kReadAheadMinimumBytes;
    const int32_t readSize = readAhead ? std::max(chunk, kReadAheadChunk) : chunk;
    const int64_t slots = std::min<int64_t>(kReadAheadBytes / readSize, (toRead + readSize - 1) / readSize) + 1;
    ReadChunks(*stream, readSize, length, expected, readAhead ? static_cast<int32_t>(slots) : 0,
               readAhead ? TReadAhead::OpenerOf(*file) : TReadAhead::TOpener(),
               [this](const TBytes& bytes, int32_t count) { TransformBytes(bytes, 0, count); });
}

void THash::TransformFile(const std::string& fileName, int64_t from, int64_t length)
{
    FeedFile(fileName, from, length, false);
}

void THash::FeedFile(const std::string& fileName, int64_t from, int64_t length, bool endsMessage)
{
    CheckLength(length);
    if (from < 0)
        throw EArgumentOutOfRangeHashKitException(Format(hkhash::SNegativeStartOffset, {from}));
    if (!FileExists(fileName))
        throw EArgumentHashKitException(Format(hkhash::SFileNotFound, {fileName}));
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    stream.Seek(from, TSeekOrigin::soBeginning);
    FeedStream(&stream, length, &stream, endsMessage);
}

Ref<IHashResult> THash::ComputeString(const std::string& text, const TEncoding* encoding)
{
    return ComputeBytes(StringToBytes(text, encoding));
}

Ref<IHashResult> THash::ComputeBytes(const TBytes& data)
{
    Initialize();
    TransformBytes(data);
    return TransformFinal();
}

Ref<IHashResult> THash::ComputeUntyped(const void* data, int64_t length)
{
    Initialize();
    FeedUntyped(data, length, true);
    return TransformFinal();
}

Ref<IHashResult> THash::ComputeStream(TStream* stream, int64_t length)
{
    Initialize();
    FeedStream(stream, length, nullptr, true);
    return TransformFinal();
}

Ref<IHashResult> THash::ComputeFile(const std::string& fileName, int64_t from, int64_t length)
{
    Initialize();
    FeedFile(fileName, from, length, true);
    return TransformFinal();
}

Ref<IHash> THash::Clone() { throw ENotImplementedHashKitException(Format(hkhash::SCloneNotImplemented, {GetName()})); }
