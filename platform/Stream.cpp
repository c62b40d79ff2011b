#include "platform/Stream.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

TStream::~TStream() = default;

int64_t TStream::GetSize()
{
    const int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

namespace {
// The most WriteBuffer hands to one Write.
constexpr int64_t kLargestWritePiece = int64_t{1} << 30;
} // namespace

void TStream::ReadBuffer(void* buffer, int32_t count)
{
    if (count < 0 || (count > 0 && Read(buffer, count) != count))
        throw EReadError(SStreamReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count < 0)
        throw EWriteError(SStreamWriteError);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (int64_t done = 0; done < count;) {
        const auto piece = static_cast<int32_t>(std::min(count - done, kLargestWritePiece));
        if (Write(bytes + done, piece) != piece)
            throw EWriteError(SStreamWriteError);
        done += piece;
    }
}

namespace {
// Beyond this a growing stream adds this much at a time instead of doubling,
// so that it never holds much more than it needs.
constexpr int64_t kLargestGrowthStep = 64ll * 1024 * 1024;
} // namespace

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (count <= 0 || position_ >= size_)
        return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
    std::memcpy(buffer, bytes_.get() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = position_ + count;
    if (end > capacity_)
        Grow(end);
    if (position_ > size_) // written beyond the end: the gap reads as zeros
        std::memset(bytes_.get() + size_, 0, static_cast<size_t>(position_ - size_));
    std::memcpy(bytes_.get() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    size_ = std::max(size_, end);
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning:
        position_ = offset;
        break;
    case TSeekOrigin::soCurrent:
        position_ += offset;
        break;
    case TSeekOrigin::soEnd:
        position_ = size_ + offset;
        break;
    }
    position_ = std::max<int64_t>(position_, 0);
    return position_;
}

void TMemoryStream::SetSize(int64_t size)
{
    size = std::max<int64_t>(size, 0);
    if (size > capacity_)
        Reserve(size);
    if (size > size_)
        std::memset(bytes_.get() + size_, 0, static_cast<size_t>(size - size_));
    size_ = size;
    position_ = std::min(position_, size_);
}

void TMemoryStream::Grow(int64_t needed)
{
    // Geometric growth keeps appending linear; past the largest step it
    // grows by that step, so that it never reserves twice what it needs.
    Reserve(std::max(needed, capacity_ + std::min(capacity_, kLargestGrowthStep)));
}

void TMemoryStream::Reserve(int64_t capacity)
{
    if (capacity <= capacity_)
        return;
    if (static_cast<uint64_t>(capacity) > std::numeric_limits<size_t>::max() / 2)
        throw std::bad_alloc();
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(capacity)]); // left unset: written before read
    if (size_ > 0)
        std::memcpy(bytes.get(), bytes_.get(), static_cast<size_t>(size_));
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

void TMemoryStream::Clear()
{
    bytes_.reset();
    size_ = 0;
    capacity_ = 0;
    position_ = 0;
}
