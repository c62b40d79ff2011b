/*
 * TClaimingStream serves reads from a given byte prefix followed by zeros up to content_, while
 * GetSize answers size_, which may differ. CutReads makes reads short at random through
 * SplitRandom, and beforeRead lets a test act just before each read.
 */
#include "support/TestStreams.h"

#include <algorithm>
#include <cstring>

TClaimingStream::TClaimingStream(int64_t size, TBytes bytes, int64_t content)
    : size_(size), bytes_(std::move(bytes)), content_(content == -1 ? size : content)
{
}

void TClaimingStream::CutReads(uint64_t seed, uint32_t longest)
{
    cut_.emplace(seed);
    longest_ = longest;
}

int32_t TClaimingStream::Read(void* buffer, int32_t count)
{
    if (beforeRead)
        beforeRead(position_);
    ++reads;
    // Reads stop at content_: with content 10, position 8 and count 5, n is 2. At or past content_
    // a read returns 0.
    int64_t n = std::clamp<int64_t>(content_ - position_, 0, count);
    if (cut_)
        n = std::min<int64_t>(n, 1 + cut_->Below(longest_));
    auto* out = static_cast<uint8_t*>(buffer);
    // The given bytes where the read overlaps them, zeros after them.
    const int64_t given = std::clamp<int64_t>(bytes_.Length() - position_, 0, n);
    if (given > 0)
        std::memcpy(out, bytes_.Data() + position_, static_cast<size_t>(given));
    std::fill(out + given, out + n, uint8_t{0});
    position_ += n;
    return static_cast<int32_t>(n);
}

int64_t TClaimingStream::Seek(int64_t offset, TSeekOrigin origin)
{
    position_ = origin == TSeekOrigin::soBeginning ? offset
                : origin == TSeekOrigin::soCurrent ? position_ + offset
                                                   : size_ + offset;
    return position_;
}
