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
#include <functional>
#include <set>
#include <utility>
#include <vector>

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

// What `providerNow` reports under each subset of the usable features.
std::set<std::string> ProvidersUnderEverySubset(const std::function<std::string()>& providerNow)
{
    std::vector<uint32_t> bits;
    for (uint32_t rest = Usable(); rest != 0; rest &= rest - 1)
        bits.push_back(rest & (~rest + 1));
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
}

// Every registered class, and the CRC engine, by the provider of one made now.
std::vector<std::pair<std::string, std::function<std::string()>>> EveryFamilyMember()
{
    std::vector<std::pair<std::string, std::function<std::string()>>> members;
    for (const std::string& name : HashMakerNames())
        members.emplace_back(name, [make = FindHashMaker(name)] { return HashProvider(make()); });
    members.emplace_back("the CRC engine", [] { return TCrcEngine().GetProvider(); });
    return members;
}

// The tests reach a path by making objects under each road; a path that only
// some other set of features would reach would go untested. Every subset of
// the usable features is tried here.
TEST(CpuFeaturesTest, EveryPathIsReachedByARoad)
{
    const auto byRoads = [](const std::function<std::string()>& providerNow) {
        std::set<std::string> providers;
        for (const TCpuPath& path : CpuPathsOf(providerNow))
            providers.insert(path.provider);
        return providers;
    };
    for (const auto& [name, providerNow] : EveryFamilyMember())
        EXPECT_EQ(ProvidersUnderEverySubset(providerNow), byRoads(providerNow)) << name;
}

// The path tests list the entries of each family's table; an entry that the
// choice never takes, under any set of features the processor has, fails
// here by its name (and its path tests fail). The table ends with the
// portable path, which ChoosePath takes when nothing else fits.
TEST(CpuFeaturesTest, EveryPathOfEveryTableIsChosenUnderSomeFeatures)
{
    for (const auto& [name, providerNow] : EveryFamilyMember()) {
        const std::vector<TPathEntry> table = PathTableOf(providerNow);
        ASSERT_FALSE(table.empty()) << name;
        EXPECT_EQ(std::string(table.back().Name), "portable") << name;
        EXPECT_EQ(table.back().Features, 0u) << name;
        const std::set<std::string> chosen = ProvidersUnderEverySubset(providerNow);
        std::set<std::string> names;
        for (const TPathEntry& entry : table) {
            EXPECT_TRUE(names.insert(entry.Name).second) << name << ": two paths named " << entry.Name;
            if (!Has(entry.Features))
                continue; // this processor, or QUARIX_CPU, lacks what it needs
            EXPECT_EQ(chosen.count(entry.Name), 1u)
                << name << ": its path " << entry.Name << " (features " << entry.Features
                << ") is chosen under no set of the processor's features";
        }
    }
}

} // namespace
