// The processor features and the paths chosen from them: the roads by name,
// narrowings that only ever narrow, "portable code only" meaning just that
// for every class, and no path out of the tests' reach.
#include "hash/checksum/HkCrc.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkHash.h"
#include "support/CpuPaths.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>

namespace {

using namespace HkCpuFeatures;

TEST(CpuFeaturesTest, TheRoadsByName)
{
    std::vector<std::string> names;
    for (const TRoad& road : Roads()) {
        names.emplace_back(road.Name);
        EXPECT_EQ(RoadFeatures(road.Name), road.Features);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"portable", "sse", "avx2-no-sha", "avx2", "avx512"}));
    EXPECT_EQ(RoadFeatures("portable"), 0u);
    EXPECT_EQ(RoadFeatures("all"), ~0u);
    EXPECT_EQ(RoadFeatures("avx2-no-sha").value() & SHA, 0u);
    EXPECT_EQ(RoadFeatures("avx512").value() & (AVX512 | VPCLMUL | AVX2 | SHA), AVX512 | VPCLMUL | AVX2 | SHA);
    EXPECT_FALSE(RoadFeatures("avx3"));
    EXPECT_FALSE(RoadFeatures(""));
}

TEST(CpuFeaturesTest, ANarrowingInsideAnotherNarrowsFurtherAndEndsWithItsScope)
{
    const uint32_t before = Usable();
    {
        const ScopedAllow outer(AVX2 | SSE41);
        EXPECT_EQ(Usable(), Detected() & Allowed() & (AVX2 | SSE41));
        {
            const ScopedAllow inner(~0u); // cannot widen again
            EXPECT_EQ(Usable() & ~(AVX2 | SSE41), 0u);
            const ScopedAllow none(0);
            EXPECT_EQ(Usable(), 0u);
        }
        EXPECT_EQ(Usable() & ~(AVX2 | SSE41), 0u);
    }
    EXPECT_EQ(Usable(), before);
}

TEST(CpuFeaturesTest, NoFeaturesMeansPortableCodeForEveryClassAndTheCrc)
{
    const ScopedAllow portable(0);
    for (const std::string& name : HashMakerNames())
        EXPECT_EQ(HashProvider(FindHashMaker(name)()), "portable") << name;
    const TCrcEngine crc;
    EXPECT_EQ(crc.GetProvider(), "portable");
    EXPECT_EQ(crc.PathFor(size_t{1} << 30), CrcPath::Tables);
}

// The tests reach a path by making objects under each road; a path that only
// some other set of features would reach would go untested. Every subset of
// the usable features is tried here.
TEST(CpuFeaturesTest, EveryPathIsReachedByARoad)
{
    const uint32_t usable = Usable();
    std::vector<uint32_t> bits;
    for (uint32_t rest = usable; rest != 0; rest &= rest - 1)
        bits.push_back(rest & (~rest + 1));
    const auto everySubset = [&](const std::function<std::string()>& providerNow) {
        std::set<std::string> providers;
        for (uint32_t pick = 0; pick < (1u << bits.size()); ++pick) {
            uint32_t features = 0;
            for (size_t i = 0; i < bits.size(); ++i)
                if ((pick >> i) & 1)
                    features |= bits[i];
            const ScopedAllow narrowed(features);
            providers.insert(providerNow());
        }
        return providers;
    };
    const auto byRoads = [](const std::function<std::string()>& providerNow) {
        std::set<std::string> providers;
        for (const TCpuPath& path : CpuPathsOf(providerNow))
            providers.insert(path.provider);
        return providers;
    };
    for (const std::string& name : HashMakerNames()) {
        const HashMaker make = FindHashMaker(name);
        const std::function<std::string()> providerNow = [&] { return HashProvider(make()); };
        EXPECT_EQ(everySubset(providerNow), byRoads(providerNow)) << name;
    }
    const std::function<std::string()> crcNow = [] { return TCrcEngine().GetProvider(); };
    EXPECT_EQ(everySubset(crcNow), byRoads(crcNow)) << "the CRC engine";
}

} // namespace
