#include "platform/Stream.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

TStream::~TStream() = default;

int64_t TStream::GetSize()
{
    const int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int32_t count)
{
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int32_t count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    const auto size = static_cast<int64_t>(bytes_.size());
    if (count <= 0 || position_ >= size)
        return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, size - position_));
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = position_ + count;
    if (end > static_cast<int64_t>(bytes_.size())) {
        // Grow geometrically so that appending stays linear overall.
        if (static_cast<uint64_t>(end) > bytes_.capacity())
            bytes_.reserve(std::max<size_t>(static_cast<size_t>(end), bytes_.capacity() * 2));
        bytes_.resize(static_cast<size_t>(end));
    }
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning: position_ = offset; break;
    case TSeekOrigin::soCurrent: position_ += offset; break;
    case TSeekOrigin::soEnd: position_ = static_cast<int64_t>(bytes_.size()) + offset; break;
    }
    position_ = std::max<int64_t>(position_, 0);
    return position_;
}

void TMemoryStream::SetSize(int64_t size)
{
    bytes_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    position_ = std::min(position_, static_cast<int64_t>(bytes_.size()));
}

void TMemoryStream::Clear()
{
    std::vector<uint8_t>().swap(bytes_);
    position_ = 0;
}
