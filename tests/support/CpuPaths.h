// The instruction-set paths under test. Objects choose their path from the
// processor features allowed when they are made, so each path is reached by
// making the object inside a narrowing of those features: the roads of
// HkCpuFeatures, then everything usable. The paths are those of the family's
// table, each one whose features the processor (and a narrowing by
// QUARIX_CPU) has, so that a path the choice never takes is still listed
// rather than vanishing with its tests: MakeOnPath fails them.
#pragma once

#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkIHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct TCpuPath {
    std::string provider; // "portable", "avx2", ...
    uint32_t features; // a narrowing under which objects take it
};
// For gtest's messages.
void PrintTo(const TCpuPath& path, std::ostream* out);

// The path table that `providerNow` (the provider of an object made now)
// chooses from, in its order, as ChoosePath shows it; the portable path
// alone for a family without one.
std::vector<HkCpuFeatures::TPathEntry> PathTableOf(const std::function<std::string()>& providerNow);
// Each path of that table whose features are usable here, with the features
// of the first road under which `providerNow` reports it (of everything
// usable after the roads); one that none chooses keeps its own features.
std::vector<TCpuPath> CpuPathsOf(const std::function<std::string()>& providerNow);
// Those of objects that `make` makes.
std::vector<TCpuPath> CpuPathsOf(const std::function<Ref<IHash>()>& make);
// Those other than the portable one: what a family's tests compare with it.
std::vector<TCpuPath> FastCpuPathsOf(const std::function<Ref<IHash>()>& make);
// The parameter name of a path test: the provider.
std::string CpuPathName(const testing::TestParamInfo<TCpuPath>& param);

// What `make` returns when called inside `path`'s narrowing.
template <class Make>
auto MakeOn(const TCpuPath& path, Make make)
{
    const HkCpuFeatures::ScopedAllow narrowed(path.features);
    return make();
}

// A registered hash class on one of its paths.
struct THashOnPath {
    std::string hashName; // as registered: "TSHA2_256"
    std::string provider; // empty when no class is registered under hashName
    uint32_t features = 0;
};
void PrintTo(const THashOnPath& hashOnPath, std::ostream* out);

// Each of `hashNames` on every path it has; a name that no class is
// registered under stands alone, with no provider.
std::vector<THashOnPath> HashPathsOf(const std::vector<std::string>& hashNames);
// Those of `hashNames` other than the portable one.
std::vector<THashOnPath> FastHashPathsOf(const std::vector<std::string>& hashNames);
// Every registered class on every path it has.
std::vector<THashOnPath> EveryHashOnEveryPath();
// "TSHA2_256_avx2": the test parameter's name.
std::string HashOnPathName(const THashOnPath& hashOnPath);
std::string HashOnPathParamName(const testing::TestParamInfo<THashOnPath>& param);
// A fresh object made inside the path's narrowing; fails the test when it
// does not run the path it was made for.
Ref<IHash> MakeOnPath(const THashOnPath& hashOnPath);
// A fresh object of the same class on the portable path.
Ref<IHash> MakePortable(const std::string& hashName);

// QUARIX_CPU=<road> (portable, sse, avx2-no-sha, avx2, avx512 or all)
// narrows the features for the whole test executable. False, after a
// message, for an unknown road.
bool NarrowToRoadOfEnvironment();
