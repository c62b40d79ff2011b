/*
 * Holds the partial block between calls. Create sizes and zeroes it, and Feed tops it up from a
 * caller's range and reports when it is full. Its owner then compresses the block and sets Pos
 * back to 0.
 */
#include "hash/core/HkHashBuffer.h"

#include <algorithm>
#include <cstring>

THashBuffer THashBuffer::Create(int32_t length)
{
    THashBuffer buffer;
    buffer.Data = TBytes(length);
    buffer.Initialize();
    return buffer;
}

void THashBuffer::Initialize()
{
    Pos = 0;
    std::memset(Data.Data(), 0, static_cast<size_t>(Data.Length()));
}

bool THashBuffer::Feed(const uint8_t* data, int32_t dataLength, int32_t& index, int32_t& length, uint64_t& processed)
{
    if (dataLength == 0 || length == 0)
        return false;
    // n is the smaller of the room left and the bytes offered. With a 64-byte block and Pos 60, a
    // length of 10 copies 4 and leaves 6 with the caller.
    const int32_t n = std::min(Data.Length() - Pos, length);
    std::memcpy(Data.Data() + Pos, data + index, static_cast<size_t>(n));
    Pos += n;
    index += n;
    length -= n;
    processed += static_cast<uint64_t>(n);
    return IsFull();
}

THashBuffer THashBuffer::Clone() const
{
    THashBuffer copy;
    // Copy gives the clone its own bytes, so feeding one buffer never changes the other.
    copy.Data = Data.Copy();
    copy.Pos = Pos;
    return copy;
}
