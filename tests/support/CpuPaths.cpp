/*
 * Finds, for a hash family, the processor-feature paths its objects can take and a feature
 * narrowing that reaches each one, and makes objects on a chosen path for parameterized tests.
 * PathTableOf installs a witness hook through TableListener that records the path tables the
 * library reports while an object is made, then restores the previous hook. CpuPathsOf makes an
 * object under each road's narrowing and under all features, then pairs each usable table entry
 * with the first narrowing that produced it. The hash-level functions repeat this for each
 * registered class name. MakeOnPath rebuilds the object inside the stored narrowing and checks
 * that it landed on the expected provider.
 */
#include "CpuPaths.h"

#include "HashMakers.h"

#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

void PrintTo(const TCpuPath& path, std::ostream* out)
{
    *out << path.provider << " (features " << path.features << ")";
}

void PrintTo(const THashOnPath& hashOnPath, std::ostream* out)
{
    *out << hashOnPath.hashName << " on " << hashOnPath.provider << " (features " << hashOnPath.features << ")";
}

namespace {
// Keeps the tables that ChoosePath shows during its scope.
class TableListener {
public:
    // Installing Note saves the previous witness so the destructor can put it back. The shared
    // list is cleared so that only tables seen in this scope remain.
    TableListener() : before_(HkCpuFeatures::WitnessPathTables(Note)) { Tables().clear(); }
    ~TableListener() { HkCpuFeatures::WitnessPathTables(before_); }
    TableListener(const TableListener&) = delete;
    TableListener& operator=(const TableListener&) = delete;

    // The list is a function-local static because Note is a plain function with no object to hold
    // it. Two listeners alive at once would share and clear the same list.
    static std::vector<std::vector<HkCpuFeatures::TPathEntry>>& Tables()
    {
        static std::vector<std::vector<HkCpuFeatures::TPathEntry>> tables;
        return tables;
    }

private:
    // Copies the entries so the list does not depend on the span's storage after the call returns.
    static void Note(std::span<const HkCpuFeatures::TPathEntry> table)
    {
        Tables().emplace_back(table.begin(), table.end());
    }

    HkCpuFeatures::TPathTableWitness before_;
};
} // namespace

std::vector<HkCpuFeatures::TPathEntry> PathTableOf(const std::function<std::string()>& providerNow)
{
    const TableListener listener;
    const std::string provider = providerNow();
    const auto& tables = TableListener::Tables();
    // Making the object may choose from other tables too; the family's is
    // the last one that holds the path the object reports.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        const auto named = [&](const HkCpuFeatures::TPathEntry& entry) { return provider == entry.Name; };
        if (std::any_of(table->begin(), table->end(), named))
            return *table;
    }
    // With no table seen, the family is treated as one portable entry with features 0. With tables
    // seen but none naming the provider, the last one recorded is used.
    return tables.empty() ? std::vector<HkCpuFeatures::TPathEntry>{{"portable", 0}} : tables.back();
}

std::vector<TCpuPath> CpuPathsOf(const std::function<std::string()>& providerNow)
{
    // One narrowing per road, in the order Roads gives them, then ~0u for everything usable.
    std::vector<uint32_t> narrowings;
    for (const HkCpuFeatures::TRoad& road : HkCpuFeatures::Roads())
        narrowings.push_back(road.Features);
    narrowings.push_back(~0u);
    std::vector<TCpuPath> chosen; // the provider under each narrowing, in order
    for (const uint32_t features : narrowings) {
        const HkCpuFeatures::ScopedAllow narrowed(features);
        // The features kept are what Usable() reports inside the narrowing, not the requested
        // mask.
        chosen.push_back({providerNow(), HkCpuFeatures::Usable()});
    }
    std::vector<TCpuPath> paths;
    for (const HkCpuFeatures::TPathEntry& entry : PathTableOf(providerNow)) {
        if (!HkCpuFeatures::Has(entry.Features))
            continue; // not on this processor, or narrowed away by QUARIX_CPU
        // Among the narrowings, in the order they were tried, the first whose object chose this
        // entry supplies the features.
        const auto first = std::find_if(chosen.begin(), chosen.end(),
                                        [&](const TCpuPath& path) { return path.provider == entry.Name; });
        paths.push_back({entry.Name, first != chosen.end() ? first->features : entry.Features});
    }
    return paths;
}

std::vector<TCpuPath> CpuPathsOf(const std::function<Ref<IHash>()>& make)
{
    return CpuPathsOf([&] { return HashProvider(make()); });
}

std::vector<TCpuPath> FastCpuPathsOf(const std::function<Ref<IHash>()>& make)
{
    std::vector<TCpuPath> paths = CpuPathsOf(make);
    // Drops the portable path by its provider name; a family whose only path is portable yields an
    // empty list.
    std::erase_if(paths, [](const TCpuPath& path) { return path.provider == "portable"; });
    return paths;
}

std::string CpuPathName(const testing::TestParamInfo<TCpuPath>& param) { return param.param.provider; }

std::vector<THashOnPath> HashPathsOf(const std::vector<std::string>& hashNames)
{
    std::vector<THashOnPath> result;
    for (const std::string& name : hashNames) {
        const HashMaker make = FindHashMaker(name);
        // An unregistered name still yields one entry, so its test exists and fails in MakeOnPath
        // instead of disappearing.
        if (!make)
            result.push_back({name, "", 0});
        else
            for (const TCpuPath& path : CpuPathsOf([&] { return HashProvider(make()); }))
                result.push_back({name, path.provider, path.features});
    }
    return result;
}

std::vector<THashOnPath> EveryHashOnEveryPath() { return HashPathsOf(HashMakerNames()); }

std::vector<THashOnPath> FastHashPathsOf(const std::vector<std::string>& hashNames)
{
    std::vector<THashOnPath> result = HashPathsOf(hashNames);
    std::erase_if(result, [](const THashOnPath& onPath) { return onPath.provider == "portable"; });
    return result;
}

std::string HashOnPathParamName(const testing::TestParamInfo<THashOnPath>& param)
{
    return HashOnPathName(param.param);
}

std::string HashOnPathName(const THashOnPath& hashOnPath)
{
    // {"TMD5", "", 0} names the test TMD5, while {"TSHA2_256", "avx2", ...} names it
    // TSHA2_256_avx2.
    return hashOnPath.provider.empty() ? hashOnPath.hashName : hashOnPath.hashName + "_" + hashOnPath.provider;
}

Ref<IHash> MakeOnPath(const THashOnPath& hashOnPath)
{
    const HashMaker make = FindHashMaker(hashOnPath.hashName);
    if (!make) {
        ADD_FAILURE() << "no hash class registered under " << hashOnPath.hashName;
        return {};
    }
    // The narrowing must be in force while make() runs, because the object picks its path when it
    // is made. The narrowing ends when this function returns.
    const HkCpuFeatures::ScopedAllow narrowed(hashOnPath.features);
    Ref<IHash> hash = make();
    // A mismatch means the stored features do not lead to the expected provider, for example for a
    // listed path that no narrowing chose.
    EXPECT_EQ(HashProvider(hash), hashOnPath.provider) << hashOnPath.hashName;
    return hash;
}

// Features 0 is the narrowing given for the portable path; MakeOnPath checks that the object
// reports "portable".
Ref<IHash> MakePortable(const std::string& hashName) { return MakeOnPath({hashName, "portable", 0}); }

bool NarrowToRoadOfEnvironment()
{
    const char* road = std::getenv("QUARIX_CPU");
    // An unset or empty variable leaves the features as they are and counts as success.
    if (road == nullptr || *road == '\0')
        return true;
    const std::optional<uint32_t> features = HkCpuFeatures::RoadFeatures(road);
    if (!features) {
        std::fprintf(stderr, "QUARIX_CPU=%s: no such road (portable, sse, avx2-no-sha, avx2, avx512 or all)\n", road);
        return false;
    }
    // Unlike ScopedAllow, this narrowing is never undone; it holds for the rest of the run.
    HkCpuFeatures::Allow(*features);
    std::fprintf(stderr, "QUARIX_CPU=%s: the tests run on the features of that road only\n", road);
    return true;
}
