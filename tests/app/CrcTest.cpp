#include "app/FileCrc.h"
#include "hash/checksum/HkCrc.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#ifdef QUARIX_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

// Bit-at-a-time references, written from the parameters alone.
uint32_t ReferenceCrc32(const TBytes& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int32_t i = 0; i < data.Length(); ++i) {
        crc ^= data[i];
        for (int32_t bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
    }
    return ~crc;
}

uint64_t ReferenceCrc64(const TBytes& data)
{
    uint64_t crc = ~uint64_t{0};
    for (int32_t i = 0; i < data.Length(); ++i) {
        crc ^= data[i];
        for (int32_t bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0x95AC9329AC4BC9B5ull : 0);
    }
    return crc;
}

TEST(CrcTest, CheckValuesAndStartValues)
{
    const TBytes digits = BytesOf("123456789");
    EXPECT_EQ(Crc32(0, digits.Data(), 9), 0xCBF43926u);
    EXPECT_EQ(Crc64(Crc64(0, nullptr, 0), digits.Data(), 9), 0xCAA717168609F281ull);
    EXPECT_EQ(Crc32(0x12345678u, nullptr, 0), 0u);
    EXPECT_EQ(Crc64(0x12345678u, nullptr, 0), ~uint64_t{0});
    EXPECT_EQ(Crc32Text(0xCBF43926u), "cbf43926");
    EXPECT_EQ(Crc32Text(0x1Fu), "0000001f");
    // CRC-64 texts are padded to 8 digits, never cut, never padded to 16.
    EXPECT_EQ(Crc64Text(0xABCDEFull), "00abcdef");
    EXPECT_EQ(Crc64Text(0x1234567890ull), "1234567890");
    EXPECT_EQ(Crc64Text(0xCAA717168609F281ull), "caa717168609f281");
}

// Allows the folding path for one scope, or forbids it.
class ScopedFolding {
public:
    explicit ScopedFolding(bool allowed) : previous_(AllowCrcFolding(allowed)) {}
    ~ScopedFolding() { AllowCrcFolding(previous_); }
    ScopedFolding(const ScopedFolding&) = delete;
    ScopedFolding& operator=(const ScopedFolding&) = delete;

private:
    bool previous_;
};

// Runs `check` on the table path, then on the folding path where the
// processor has it.
template <class Check>
void OnEveryPath(Check check)
{
    for (const bool folding : {false, true}) {
        if (folding && !CrcFoldingAvailable()) {
            std::printf("the processor cannot fold; only the tables were checked\n");
            continue;
        }
        SCOPED_TRACE(folding ? "folding" : "tables");
        const ScopedFolding path(folding);
        check();
    }
}

struct Sums {
    uint32_t crc32;
    uint64_t crc64;
    bool operator==(const Sums&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sums& sums)
{
    return out << std::hex << sums.crc32 << "/" << sums.crc64 << std::dec;
}

Sums TableSums(const uint8_t* p, size_t length)
{
    const ScopedFolding tables(false);
    return {Crc32(0, p, length), Crc64(~uint64_t{0}, p, length)};
}

// Every length up to 4096 from every start within 16 bytes of an edge, and
// 1 MiB around the lengths that fill the lanes exactly or leave tails.
TEST(CrcTest, EveryPathAgreesWithTheTablesAndWithZlib)
{
    const TBytes data = TestBytes((1 << 20) + 64, 11);
    std::vector<std::pair<size_t, size_t>> cases; // start, length
    for (size_t length = 0; length <= 4096; ++length)
        cases.emplace_back(length % 16, length);
    for (const size_t length : {size_t{1} << 20, (size_t{1} << 20) - 1, (size_t{1} << 20) + 17})
        for (const size_t start : {0, 1, 7, 15})
            cases.emplace_back(start, length);
    std::vector<Sums> expected;
    for (const auto& [start, length] : cases) {
        expected.push_back(TableSums(data.Data() + start, length));
#ifdef QUARIX_HAVE_ZLIB
        ASSERT_EQ(expected.back().crc32, static_cast<uint32_t>(::crc32(0, data.Data() + start, static_cast<uInt>(length))))
            << start << " " << length;
#endif
    }
    OnEveryPath([&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            const auto& [start, length] = cases[i];
            const uint8_t* p = data.Data() + start;
            ASSERT_EQ((Sums{Crc32(0, p, length), Crc64(~uint64_t{0}, p, length)}), expected[i])
                << start << " " << length;
        }
    });
}

TEST(CrcTest, BlockRoutinesChainAcrossAnySplit)
{
    const TBytes data = TestBytes(20000, 7);
    const Sums whole{ReferenceCrc32(data), ReferenceCrc64(data)};
    OnEveryPath([&] {
        SplitRandom random(3);
        for (int32_t round = 0; round < 50; ++round) {
            // Short pieces stay on the tables, long ones fold from a register carried in.
            const uint32_t longest = round % 2 == 0 ? 300 : 5000;
            Sums sums{0, ~uint64_t{0}};
            for (int32_t pos = 0; pos < data.Length();) {
                const int32_t n = std::min<int32_t>(static_cast<int32_t>(random.Below(longest)), data.Length() - pos);
                sums.crc32 = Crc32(sums.crc32, data.Data() + pos, static_cast<size_t>(n));
                sums.crc64 = Crc64(sums.crc64, data.Data() + pos, static_cast<size_t>(n));
                pos += n;
            }
            ASSERT_EQ(sums, whole) << round;
        }
    });
}

// Lengths around the 128-byte blocks and the large reads below them.
TEST(CrcTest, FilesOfEveryEdgeLength)
{
    TempFolder folder;
    for (const int32_t length : {0, 1, 127, 128, 129, 255, 256, 257, 1000, (1 << 20) - 1, 1 << 20, (1 << 20) + 1,
                                 (1 << 20) + 128, 3 * (1 << 20) + 77}) {
        const TBytes data = TestBytes(length, static_cast<uint32_t>(length));
        const std::string file = folder.WriteFile("f" + std::to_string(length), data);
        EXPECT_EQ(FileCrc32(file), ReferenceCrc32(data)) << length;
        EXPECT_EQ(FileCrc64(file), ReferenceCrc64(data)) << length;
#ifdef QUARIX_HAVE_ZLIB
        EXPECT_EQ(FileCrc32(file), static_cast<uint32_t>(::crc32(0, data.Data(), static_cast<uInt>(length))))
            << length;
#endif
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

TEST(CrcTest, AFailedReadRaisesInsteadOfEndingTheSum)
{
    TFailingStream a;
    EXPECT_THROW(StreamCrc32(a), EReadError);
    TFailingStream b;
    EXPECT_THROW(StreamCrc64(b), EReadError);
}

#ifdef _WIN32
TEST(CrcTest, TheFileIsOpenedForNobodyElse)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("held", BytesOf("123456789"));
    TFileStream reader(file, fmOpenRead | fmShareDenyNone);
    EXPECT_THROW(FileCrc32(file), EFOpenError);
    EXPECT_THROW(FileCrc64(file), EFOpenError);
}
#endif

} // namespace
