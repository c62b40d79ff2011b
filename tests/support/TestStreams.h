// A stream for tests that does what a real stream may: claim a size it does not
// hold, return short reads anywhere, and let a test act between reads.
#pragma once

#include "platform/DynArray.h"
#include "platform/Stream.h"
#include "support/TestData.h"

#include <cstdint>
#include <functional>
#include <optional>

class TClaimingStream final : public TStream {
public:
    // GetSize answers `size`; `content` bytes can be read (`size` for -1):
    // `bytes` first, zeros after them.
    explicit TClaimingStream(int64_t size, TBytes bytes = TBytes(), int64_t content = -1);

    // From now on every read returns at most 1 to `longest` bytes, at random.
    void CutReads(uint64_t seed, uint32_t longest);

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override { return size_; }
    void SetSize(int64_t) override {}

    // Called before every read with the position it reads from.
    std::function<void(int64_t position)> beforeRead;
    int32_t reads = 0;

private:
    int64_t size_;
    TBytes bytes_;
    int64_t content_;
    int64_t position_ = 0;
    std::optional<SplitRandom> cut_;
    uint32_t longest_ = 0;
};
