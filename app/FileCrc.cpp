#include "app/FileCrc.h"

#include "platform/Crc.h"
#include "platform/FileStream.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kCrcBlock = 128;

// Serves the 128-byte reads from large reads of the stream below, so the
// loop keeps its block size without a system call per block. A read of the
// stream below that fails raises through it.
class TReadAheadStream {
public:
    explicit TReadAheadStream(TStream& source) : source_(source), buffer_(kChunk) {}

    int32_t Read(uint8_t* out, int32_t count)
    {
        int32_t done = 0;
        while (done < count) {
            if (position_ == filled_ && !Refill())
                break;
            const int32_t n = std::min(count - done, filled_ - position_);
            std::copy_n(buffer_.data() + position_, n, out + done);
            position_ += n;
            done += n;
        }
        return done;
    }

private:
    static constexpr int32_t kChunk = 1 << 20;

    bool Refill()
    {
        filled_ = source_.Read(buffer_.data(), kChunk);
        position_ = 0;
        return filled_ > 0;
    }

    TStream& source_;
    std::vector<uint8_t> buffer_;
    int32_t filled_ = 0;
    int32_t position_ = 0;
};

template <class Word, Word (*Update)(Word, const void*, size_t)>
Word CrcLoop(TStream& stream)
{
    TReadAheadStream reader(stream);
    uint8_t buffer[kCrcBlock];
    Word crc = Update(0, nullptr, 0);
    int32_t n;
    do {
        n = reader.Read(buffer, kCrcBlock);
        crc = Update(crc, buffer, static_cast<size_t>(n));
    } while (n == kCrcBlock);
    return crc;
}

std::string LowerHex(uint64_t value, int32_t minDigits)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int32_t>(text.size()) < minDigits)
        text.insert(0, static_cast<size_t>(minDigits) - text.size(), '0');
    return text;
}

} // namespace

uint32_t StreamCrc32(TStream& stream) { return CrcLoop<uint32_t, Crc32>(stream); }
uint64_t StreamCrc64(TStream& stream) { return CrcLoop<uint64_t, Crc64>(stream); }

uint32_t FileCrc32(const std::string& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareExclusive);
    return StreamCrc32(stream);
}

uint64_t FileCrc64(const std::string& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareExclusive);
    return StreamCrc64(stream);
}

std::string Crc32Text(uint32_t crc) { return LowerHex(crc, 8); }
std::string Crc64Text(uint64_t crc) { return LowerHex(crc, 8); }
