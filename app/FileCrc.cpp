#include "app/FileCrc.h"

#include "hash/checksum/HkCrc.h"
#include "hash/core/HkReadAhead.h"
#include "platform/FileStream.h"

namespace {

// The sum does not depend on the step size, so it takes the stream in large
// blocks; a file of our own is read ahead on other threads while the block
// before is summed. The loop ends with the first short read; a read that
// fails raises through it, as does a stream that ends before the size it
// had at the start.
constexpr int32_t kCrcBlock = 256 * 1024;
constexpr int32_t kBlocksAhead = 4;

// One engine per sum: the whole file on the path chosen at its start.
template <class Word, Word (TCrcEngine::*Update)(Word, const void*, size_t) const>
Word CrcLoop(TStream& stream, const TReadAhead::TOpener& openAnother = {})
{
    const TCrcEngine engine;
    const int64_t position = stream.GetPosition();
    const int64_t size = stream.GetSize();
    Word crc = (engine.*Update)(0, nullptr, 0);
    ReadChunks(
        stream, kCrcBlock, -1, size - position, kBlocksAhead + 1, openAnother,
        [&](const TBytes& block, int32_t n) { crc = (engine.*Update)(crc, block.Data(), static_cast<size_t>(n)); });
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

uint32_t StreamCrc32(TStream& stream) { return CrcLoop<uint32_t, &TCrcEngine::Crc32>(stream); }
uint64_t StreamCrc64(TStream& stream) { return CrcLoop<uint64_t, &TCrcEngine::Crc64>(stream); }

// A file may be read ahead by more than one reader, each through its own
// stream (where the system allows it under the exclusive share mode).
uint32_t FileCrc32(const std::string& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareExclusive);
    return CrcLoop<uint32_t, &TCrcEngine::Crc32>(stream, TReadAhead::OpenerOf(stream));
}

uint64_t FileCrc64(const std::string& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareExclusive);
    return CrcLoop<uint64_t, &TCrcEngine::Crc64>(stream, TReadAhead::OpenerOf(stream));
}

std::string Crc32Text(uint32_t crc) { return LowerHex(crc, 8); }
std::string Crc64Text(uint64_t crc) { return LowerHex(crc, 8); }
