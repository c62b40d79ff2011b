// The CRC engine: its check values, the path it takes for each length and
// feature set, and every path against the tables and bit-at-a-time
// references: the 32-bit build's four-lane foldings included.
#include "hash/checksum/HkCrc.h"
#include "hash/checksum/HkCrcPaths.h"
#include "hash/core/HkCpuFeatures.h"
#include "support/CpuPaths.h"
#include "support/CrcReferences.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#ifdef QUARIX_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

TCrcEngine EngineOn(uint32_t features)
{
    const HkCpuFeatures::ScopedAllow narrowed(features);
    return TCrcEngine();
}

const TCrcEngine kTables = EngineOn(0);

TEST(CrcEngineTest, CheckValuesAndStartValues)
{
    const TCrcEngine engine;
    const TBytes digits = BytesOf("123456789");
    EXPECT_EQ(engine.Crc32(0, digits.Data(), 9), 0xCBF43926u);
    EXPECT_EQ(engine.Crc64(engine.Crc64(0, nullptr, 0), digits.Data(), 9), 0xCAA717168609F281ull);
    EXPECT_EQ(engine.Crc32(0x12345678u, nullptr, 0), 0u);
    EXPECT_EQ(engine.Crc64(0x12345678u, nullptr, 0), ~uint64_t{0});
}

// Short inputs stay on the paths whose setup they repay; an engine keeps the
// path of the features it was made with.
TEST(CrcEngineTest, EachLengthAndFeatureSetPicksItsPath)
{
    const uint32_t folding = HkCpuFeatures::PCLMUL | HkCpuFeatures::SSE41;
    const uint32_t wide = folding | HkCpuFeatures::VPCLMUL | HkCpuFeatures::AVX512;
    const TCrcEngine best;
    const CrcPath widest = HkCpuFeatures::Has(wide)      ? CrcPath::WideFolding
                           : HkCpuFeatures::Has(folding) ? CrcPath::Folding
                                                         : CrcPath::Tables;
    const CrcPath middle = widest == CrcPath::WideFolding ? CrcPath::Folding : widest;
    EXPECT_EQ(best.PathFor(63), CrcPath::Tables);
    EXPECT_EQ(best.PathFor(64), middle);
    EXPECT_EQ(best.PathFor(255), middle);
    EXPECT_EQ(best.PathFor(256), widest);
    EXPECT_EQ(best.PathFor(size_t{1} << 30), widest);
    const TCrcEngine narrow = EngineOn(~HkCpuFeatures::VPCLMUL);
    EXPECT_EQ(narrow.PathFor(size_t{1} << 30), middle);
    EXPECT_EQ(narrow.GetProvider(), middle == CrcPath::Folding ? "pclmul" : "portable");
    // No features: the tables everywhere, whatever the length.
    EXPECT_EQ(kTables.PathFor(size_t{1} << 20), CrcPath::Tables);
    EXPECT_EQ(kTables.GetProvider(), "portable");
    EXPECT_EQ(best.PathFor(size_t{1} << 20), widest); // made before, it keeps its path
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

// One way of computing both CRCs, with the engine's conventions.
struct CrcRoutines {
    std::string name;
    std::function<uint32_t(uint32_t, const uint8_t*, size_t)> crc32;
    std::function<uint64_t(uint64_t, const uint8_t*, size_t)> crc64;
};

std::ostream& operator<<(std::ostream& out, const CrcRoutines& routines) { return out << routines.name; }

CrcRoutines EngineRoutines(const TCpuPath& path)
{
    const TCrcEngine engine = EngineOn(path.features);
    return {path.provider, [engine](uint32_t crc, const uint8_t* p, size_t n) { return engine.Crc32(crc, p, n); },
            [engine](uint64_t crc, const uint8_t* p, size_t n) { return engine.Crc64(crc, p, n); }};
}

// A folding routine on its own, the tables below its `minimum` length.
template <uint32_t (*Fold32)(uint32_t, const uint8_t*, size_t), uint64_t (*Fold64)(uint64_t, const uint8_t*, size_t)>
CrcRoutines FoldingRoutines(const std::string& name, size_t minimum)
{
    return {name,
            [minimum](uint32_t crc, const uint8_t* p, size_t n) {
                return n < minimum ? kTables.Crc32(crc, p, n) : ~Fold32(~crc, p, n);
            },
            [minimum](uint64_t crc, const uint8_t* p, size_t n) {
                return n < minimum ? kTables.Crc64(crc, p, n) : Fold64(crc, p, n);
            }};
}

// The engine on every path it has here and, on x86-64, the foldings with
// the four lanes of the 32-bit build, where the processor has them.
std::vector<CrcRoutines> EveryCrcPath()
{
    std::vector<CrcRoutines> routines;
    for (const TCpuPath& path : CpuPathsOf([] { return TCrcEngine().GetProvider(); }))
        routines.push_back(EngineRoutines(path));
#if defined(__x86_64__)
    static_assert(crcpaths::kFoldingLanes == 8);
    if (HkCpuFeatures::Has(HkCpuFeatures::PCLMUL | HkCpuFeatures::SSE41))
        routines.push_back(FoldingRoutines<crcpaths::Crc32Folding<4>, crcpaths::Crc64Folding<4>>("pclmul_4lanes", 16));
    if (HkCpuFeatures::Has(HkCpuFeatures::VPCLMUL | HkCpuFeatures::AVX512 | HkCpuFeatures::PCLMUL |
                           HkCpuFeatures::SSE41))
        routines.push_back(
            FoldingRoutines<crcpaths::Crc32WideFolding<4>, crcpaths::Crc64WideFolding<4>>("vpclmul_4lanes", 64));
#endif
    return routines;
}

class CrcPathTest : public testing::TestWithParam<CrcRoutines> {};

struct Case {
    size_t start;
    size_t length;
    Sums registers; // carried in
};

// Every length up to 4096 and those around the multiples of 512 up to 16 KiB
// (the steps of the lanes), from starts that leave every alignment to a
// 64-byte load, and a few MiB from misaligned starts; registers carried in
// at random. The tables are checked against the bit-at-a-time references
// (and zlib) first.
TEST_P(CrcPathTest, AgreesWithTheTables)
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
        const uint8_t* p = data.Data() + c.start;
        expected.push_back(
            {kTables.Crc32(c.registers.crc32, p, c.length), kTables.Crc64(c.registers.crc64, p, c.length)});
#ifdef QUARIX_HAVE_ZLIB
        ASSERT_EQ(expected.back().crc32,
                  static_cast<uint32_t>(::crc32(c.registers.crc32, p, static_cast<uInt>(c.length))))
            << c.start << " " << c.length;
#endif
    }
    const TBytes whole = TBytes::FromRange(data.Data(), static_cast<int32_t>(longest));
    ASSERT_EQ(expected.back(), (Sums{ReferenceCrc32(whole), ReferenceCrc64(whole)}));

    const CrcRoutines& routines = GetParam();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const uint8_t* p = data.Data() + c.start;
        ASSERT_EQ(
            (Sums{routines.crc32(c.registers.crc32, p, c.length), routines.crc64(c.registers.crc64, p, c.length)}),
            expected[i])
            << c.start << " " << c.length;
    }
}

TEST_P(CrcPathTest, ChainsAcrossAnySplit)
{
    const TBytes data = TestBytes(20000, 7);
    const Sums whole{ReferenceCrc32(data), ReferenceCrc64(data)};
    const CrcRoutines& routines = GetParam();
    SplitRandom random(3);
    for (int32_t round = 0; round < 50; ++round) {
        // Short pieces stay on the tables, long ones fold from a register carried in.
        const uint32_t longest = round % 2 == 0 ? 300 : 5000;
        Sums sums{0, ~uint64_t{0}};
        for (int32_t pos = 0; pos < data.Length();) {
            const int32_t n = std::min<int32_t>(static_cast<int32_t>(random.Below(longest)), data.Length() - pos);
            sums.crc32 = routines.crc32(sums.crc32, data.Data() + pos, static_cast<size_t>(n));
            sums.crc64 = routines.crc64(sums.crc64, data.Data() + pos, static_cast<size_t>(n));
            pos += n;
        }
        ASSERT_EQ(sums, whole) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CrcPathTest, testing::ValuesIn(EveryCrcPath()),
                         [](const testing::TestParamInfo<CrcRoutines>& param) { return param.param.name; });

} // namespace
