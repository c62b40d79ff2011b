// The application's CRC entries: whole files read ahead in large blocks,
// their texts, and what a failing or held file does.
#include "app/FileCrc.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "support/CrcReferences.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#ifdef QUARIX_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

TEST(FileCrcTest, Texts)
{
    EXPECT_EQ(Crc32Text(0xCBF43926u), "cbf43926");
    EXPECT_EQ(Crc32Text(0x1Fu), "0000001f");
    // CRC-64 texts are padded to 8 digits, never cut, never padded to 16.
    EXPECT_EQ(Crc64Text(0xABCDEFull), "00abcdef");
    EXPECT_EQ(Crc64Text(0x1234567890ull), "1234567890");
    EXPECT_EQ(Crc64Text(0xCAA717168609F281ull), "caa717168609f281");
}

// Lengths around the 128-byte blocks and the large reads below them.
TEST(FileCrcTest, FilesOfEveryEdgeLength)
{
    TempFolder folder;
    for (const int32_t length : {0, 1, 127, 128, 129, 255, 256, 257, 1000, (1 << 20) - 1, 1 << 20, (1 << 20) + 1,
                                 (1 << 20) + 128, 3 * (1 << 20) + 77}) {
        const TBytes data = TestBytes(length, static_cast<uint32_t>(length));
        const std::string file = folder.WriteFile("f" + std::to_string(length), data);
        EXPECT_EQ(FileCrc32(file), ReferenceCrc32(data)) << length;
        EXPECT_EQ(FileCrc64(file), ReferenceCrc64(data)) << length;
#ifdef QUARIX_HAVE_ZLIB
        EXPECT_EQ(FileCrc32(file), static_cast<uint32_t>(::crc32(0, data.Data(), static_cast<uInt>(length)))) << length;
#endif
    }
}

// From where a caller's stream stands, inside a block, on a block's edge,
// at its end or beyond: the CRC of what follows, which the size check must
// count from there.
TEST(FileCrcTest, AStreamIsSummedFromItsPosition)
{
    const TBytes data = TestBytes(2 * 256 * 1024 + 77, 4);
    TempFolder folder;
    const std::string file = folder.WriteFile("data.bin", data);
    TMemoryStream memory;
    memory.WriteBuffer(data.Data(), data.Length());
    TFileStream opened(file, fmOpenRead);
    const struct {
        const char* name;
        TStream& stream;
    } streams[] = {{"memory", memory}, {"file", opened}};
    const int32_t size = data.Length();
    for (const auto& s : streams) {
        for (const int32_t position : {1, 1000, 256 * 1024, 256 * 1024 + 1, size - 1, size, size + 10}) {
            const int32_t from = std::min(position, size);
            const TBytes rest = TBytes::FromRange(data.Data() + from, size - from);
            try {
                s.stream.SetPosition(position);
                EXPECT_EQ(StreamCrc32(s.stream), ReferenceCrc32(rest)) << s.name << " from " << position;
                s.stream.SetPosition(position);
                EXPECT_EQ(StreamCrc64(s.stream), ReferenceCrc64(rest)) << s.name << " from " << position;
            } catch (const Exception& e) {
                ADD_FAILURE() << s.name << " from " << position << ": " << e.Message();
            }
        }
    }
}

// A stream that hands out some bytes, then fails.
class TFailingStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override
    {
        if (reads_++ > 0)
            throw EReadError("Cannot read file \"x\". broken");
        std::fill_n(static_cast<uint8_t*>(buffer), count, uint8_t{0x5A});
        return count;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    void SetSize(int64_t) override {}

private:
    int32_t reads_ = 0;
};

TEST(FileCrcTest, AFailedReadRaisesInsteadOfEndingTheSum)
{
    TFailingStream a;
    EXPECT_THROW(StreamCrc32(a), EReadError);
    TFailingStream b;
    EXPECT_THROW(StreamCrc64(b), EReadError);
}

// A stream in memory whose size, after its first read, becomes `resizeTo`:
// it shrinks, or grows with bytes that were there all along.
class TResizingStream final : public TMemoryStream {
public:
    TResizingStream(const TBytes& bytes, int64_t size, int64_t resizeTo) : resizeTo_(resizeTo)
    {
        WriteBuffer(bytes.Data(), bytes.Length());
        size_ = size;
        SetPosition(0);
    }
    int32_t Read(void* buffer, int32_t count) override
    {
        const int64_t position = GetPosition();
        const auto n = static_cast<int32_t>(std::clamp<int64_t>(size_ - position, 0, count));
        const int32_t read = TMemoryStream::Read(buffer, n);
        size_ = resizeTo_;
        return read;
    }
    int64_t GetSize() override { return size_; }

private:
    int64_t size_;
    int64_t resizeTo_;
};

// A file that ends before the size it had at the start gives no CRC; one
// that grows is summed to its new end, as the loop always summed it.
TEST(FileCrcTest, AStreamThatShrinksWhileItIsSummedRaises)
{
    const TBytes data = TestBytes(3 * 256 * 1024 + 5, 9);
    TResizingStream shrinking32(data, data.Length(), 256 * 1024 + 7);
    ExpectRaises<EReadError>([&] { StreamCrc32(shrinking32); }, "The file changed while it was read");
    TResizingStream shrinking64(data, data.Length(), 256 * 1024 + 7);
    ExpectRaises<EReadError>([&] { StreamCrc64(shrinking64); }, "The file changed while it was read");
    TResizingStream growing(data, 256 * 1024 + 1000, data.Length());
    EXPECT_EQ(StreamCrc32(growing), ReferenceCrc32(data));
}

#ifndef _WIN32
// A file of the system's, truncated by another opener after the first read.
class TTruncatedFileStream final : public TFileStream {
public:
    TTruncatedFileStream(const std::string& fileName, int64_t truncateTo)
        : TFileStream(fileName, fmOpenRead), truncateTo_(truncateTo)
    {
    }
    int32_t Read(void* buffer, int32_t count) override
    {
        const int32_t n = TFileStream::Read(buffer, count);
        if (truncateTo_ >= 0)
            TFileStream(FileName(), fmOpenReadWrite).SetSize(std::exchange(truncateTo_, -1));
        return n;
    }

private:
    int64_t truncateTo_;
};

TEST(FileCrcTest, AFileTruncatedWhileItIsSummedRaises)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("truncated.bin", TestBytes(1 << 20, 2));
    TTruncatedFileStream stream(file, 300 * 1024);
    ExpectRaises<EReadError>([&] { StreamCrc32(stream); }, "The file changed while it was read");
}
#endif

#ifdef _WIN32
TEST(FileCrcTest, TheFileIsOpenedForNobodyElse)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("held", BytesOf("123456789"));
    TFileStream reader(file, fmOpenRead | fmShareDenyNone);
    EXPECT_THROW(FileCrc32(file), EFOpenError);
    EXPECT_THROW(FileCrc64(file), EFOpenError);
}
#endif

} // namespace
