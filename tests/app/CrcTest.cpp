#include "app/FileCrc.h"
#include "hash/checksum/HkCrc.h"
#include "hash/core/HkCpuFeatures.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cpuid.h>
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

// Allows the folding paths for one scope, or forbids them.
class ScopedFolding {
public:
    explicit ScopedFolding(bool allowed) : previous_(AllowCrcFolding(allowed)) {}
    ~ScopedFolding() { AllowCrcFolding(previous_); }
    ScopedFolding(const ScopedFolding&) = delete;
    ScopedFolding& operator=(const ScopedFolding&) = delete;

private:
    bool previous_;
};

// What the processor reports, read here apart from the library's own probe.
bool ProcessorHasWideCarrylessMultiplication()
{
    uint32_t eax, ebx, ecx, edx;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ecx & bit_VPCLMULQDQ) &&
           (HkCpuFeatures::Detected() & HkCpuFeatures::AVX512) != 0;
}

struct PathCase {
    const char* name;
    CrcPath path;
    bool folding;
    uint32_t features; // as narrowed
};

// Runs `check` on the table path, the 128-bit folding and the 512-bit
// folding, each where the processor has it, after making sure long inputs
// take that path.
template <class Check>
void OnEveryPath(Check check)
{
    const uint32_t all = HkCpuFeatures::Detected();
    for (const PathCase& path : {PathCase{"tables", CrcPath::Tables, false, all},
                                 PathCase{"128-bit folding", CrcPath::Folding, true, all & ~HkCpuFeatures::AVX512},
                                 PathCase{"512-bit folding", CrcPath::WideFolding, true, all}}) {
        if ((path.path == CrcPath::Folding && !CrcFoldingAvailable()) ||
            (path.path == CrcPath::WideFolding && !CrcWideFoldingAvailable())) {
            std::printf("the processor lacks the %s; that path was not checked\n", path.name);
            continue;
        }
        SCOPED_TRACE(path.name);
        const ScopedFolding folding(path.folding);
        const HkCpuFeatures::ScopedAllow features(path.features);
        ASSERT_EQ(CrcPathFor(size_t{1} << 20), path.path);
        check();
    }
}

TEST(CrcTest, TheWideFoldingIsAvailableWhereTheProcessorHasIt)
{
    EXPECT_EQ(CrcWideFoldingAvailable(), ProcessorHasWideCarrylessMultiplication());
    if (!CrcWideFoldingAvailable())
        std::printf("the processor lacks VPCLMULQDQ with AVX-512; the 512-bit folding cannot be checked here\n");
}

// Short inputs stay on the paths whose setup they repay; narrowing the
// features without AVX512 keeps long ones on the 128-bit folding.
TEST(CrcTest, EachLengthAndFeatureSetPicksItsPath)
{
    const CrcPath folding = CrcFoldingAvailable() ? CrcPath::Folding : CrcPath::Tables;
    const CrcPath best = CrcWideFoldingAvailable() ? CrcPath::WideFolding : folding;
    EXPECT_EQ(CrcPathFor(63), CrcPath::Tables);
    EXPECT_EQ(CrcPathFor(64), folding);
    EXPECT_EQ(CrcPathFor(255), folding);
    EXPECT_EQ(CrcPathFor(256), best);
    {
        const HkCpuFeatures::ScopedAllow narrowed(~HkCpuFeatures::AVX512);
        EXPECT_EQ(CrcPathFor(256), folding);
        EXPECT_EQ(CrcPathFor(size_t{1} << 30), folding);
    }
    {
        const HkCpuFeatures::ScopedAllow portable(0);
        EXPECT_EQ(CrcPathFor(size_t{1} << 20), folding); // the features narrow only the wide path
    }
    EXPECT_EQ(CrcPathFor(size_t{1} << 20), best);
    const ScopedFolding tables(false);
    EXPECT_EQ(CrcPathFor(size_t{1} << 20), CrcPath::Tables);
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

struct Case {
    size_t start;
    size_t length;
    Sums registers; // carried in
};

Sums TableSums(const uint8_t* p, const Case& c)
{
    const ScopedFolding tables(false);
    return {Crc32(c.registers.crc32, p, c.length), Crc64(c.registers.crc64, p, c.length)};
}

// Every length up to 4096 and those around the multiples of 512 up to 16 KiB
// (the steps of the lanes), from starts that leave every alignment to a
// 64-byte load, and a few MiB from misaligned starts; registers carried in
// at random.
TEST(CrcTest, EveryPathAgreesWithTheTablesAndWithZlib)
{
    const size_t longest = 3 * (size_t{1} << 20) + 77;
    const TBytes data = TestBytes(static_cast<int32_t>(longest + 64), 11);
    SplitRandom random(5);
    const auto randomSums = [&random] {
        const uint64_t high = random.Below(1u << 31);
        const uint64_t low = random.Below(1u << 31);
        return Sums{random.Below(1u << 31) * 2 + random.Below(2), (high << 33) ^ (low << 2) ^ random.Below(4)};
    };
    std::vector<Case> cases;
    for (size_t length = 0; length <= 4096; ++length)
        cases.push_back({length % 64, length, randomSums()});
    for (size_t multiple = 512; multiple <= 16384; multiple += 512)
        for (size_t length = multiple - 80; length <= multiple + 80; ++length)
            cases.push_back({(length * 7) % 64, length, randomSums()});
    for (const size_t length : {size_t{1} << 20, (size_t{1} << 20) - 1, (size_t{1} << 20) + 17, longest})
        for (const size_t start : {0, 1, 7, 15, 48, 63})
            cases.push_back({start, length, randomSums()});
    cases.push_back({0, longest, Sums{0, ~uint64_t{0}}});
    std::vector<Sums> expected;
    for (const Case& c : cases) {
        expected.push_back(TableSums(data.Data() + c.start, c));
#ifdef QUARIX_HAVE_ZLIB
        ASSERT_EQ(expected.back().crc32,
                  static_cast<uint32_t>(::crc32(c.registers.crc32, data.Data() + c.start, static_cast<uInt>(c.length))))
            << c.start << " " << c.length;
#endif
    }
    // The tables against the bit-at-a-time references on the whole input.
    const TBytes whole = TBytes::FromRange(data.Data(), static_cast<int32_t>(longest));
    ASSERT_EQ(expected.back(), (Sums{ReferenceCrc32(whole), ReferenceCrc64(whole)}));
    OnEveryPath([&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const uint8_t* p = data.Data() + c.start;
            ASSERT_EQ((Sums{Crc32(c.registers.crc32, p, c.length), Crc64(c.registers.crc64, p, c.length)}), expected[i])
                << c.start << " " << c.length;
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
        EXPECT_EQ(FileCrc32(file), static_cast<uint32_t>(::crc32(0, data.Data(), static_cast<uInt>(length)))) << length;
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
TEST(CrcTest, AStreamThatShrinksWhileItIsSummedRaises)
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

TEST(CrcTest, AFileTruncatedWhileItIsSummedRaises)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("truncated.bin", TestBytes(1 << 20, 2));
    TTruncatedFileStream stream(file, 300 * 1024);
    ExpectRaises<EReadError>([&] { StreamCrc32(stream); }, "The file changed while it was read");
}
#endif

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
