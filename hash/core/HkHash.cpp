#include "hash/core/HkHash.h"

#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"

#include <cstring>

namespace {
constexpr int32_t kDefaultBufferSize = 64 * 1024;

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

void THash::TransformUntyped(const void* data, int64_t length)
{
    const int32_t chunk = BufferSize <= length ? BufferSize : kDefaultBufferSize;
    if (data == nullptr || length <= 0)
        return;
    TBytes buffer(chunk);
    const auto* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        if (length >= chunk) {
            std::memcpy(buffer.Data(), p, static_cast<size_t>(chunk));
            TransformBytes(buffer);
            p += chunk;
            length -= chunk;
        } else {
            buffer.SetLength(static_cast<int32_t>(length));
            std::memcpy(buffer.Data(), p, static_cast<size_t>(length));
            TransformBytes(buffer);
            length = 0;
        }
    }
}

void THash::TransformStream(TStream* stream, int64_t length)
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
    TBytes buffer(chunk);
    if (length == -1) {
        int32_t n;
        do {
            n = stream->Read(buffer.Data(), chunk);
            TransformBytes(buffer, 0, n);
        } while (n == chunk);
        return;
    }
    int64_t total = 0;
    while (true) {
        const int32_t n = stream->Read(buffer.Data(), chunk);
        if (total + n >= length) {
            TransformBytes(buffer, 0, static_cast<int32_t>(length - total));
            return;
        }
        // The stream ended early (it shrank while being read).
        if (n == 0)
            throw EIndexOutOfRangeHashKitException(hkhash::SReadBeyondStreamEndError);
        TransformBytes(buffer, 0, n);
        total += n;
    }
}

void THash::TransformFile(const std::string& fileName, int64_t from, int64_t length)
{
    CheckLength(length);
    if (from < 0)
        throw EArgumentOutOfRangeHashKitException(Format(hkhash::SNegativeStartOffset, {from}));
    if (!FileExists(fileName))
        throw EArgumentHashKitException(Format(hkhash::SFileNotFound, {fileName}));
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    stream.Seek(from, TSeekOrigin::soBeginning);
    TransformStream(&stream, length);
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
    TransformUntyped(data, length);
    return TransformFinal();
}

Ref<IHashResult> THash::ComputeStream(TStream* stream, int64_t length)
{
    Initialize();
    TransformStream(stream, length);
    return TransformFinal();
}

Ref<IHashResult> THash::ComputeFile(const std::string& fileName, int64_t from, int64_t length)
{
    Initialize();
    TransformFile(fileName, from, length);
    return TransformFinal();
}

Ref<IHash> THash::Clone() { throw ENotImplementedHashKitException(Format(hkhash::SCloneNotImplemented, {GetName()})); }
