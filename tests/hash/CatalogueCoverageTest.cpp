// Every class that the program's catalogue makes, and every class registered
// with the tests, has a known-answer file and a known-answer test on every
// instruction-set path it takes here, so that a class added without its
// vectors, or not registered with the tests, fails by its name.
#include "app/HashFactory.h"
#include "hash/core/HkHash.h"
#include "support/CpuPaths.h"
#include "support/HashMakers.h"
#include "support/KnownAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// The full names of the tests that gtest has registered.
std::set<std::string> RegisteredTests()
{
    std::set<std::string> names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int32_t i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int32_t j = 0; j < suite.total_test_count(); ++j)
            names.insert(std::string(suite.name()) + "." + suite.GetTestInfo(j)->name());
    }
    return names;
}

// Fails, naming `what`, unless tests/vectors/<name>.txt exists and the
// known-answer test runs it on every path of the objects `make` makes.
void ExpectVectorsOnEveryPath(const std::string& name, const std::function<Ref<IHash>()>& make, const std::string& what)
{
    static const std::vector<std::string> files = KnownAnswerFiles();
    static const std::set<std::string> tests = RegisteredTests();
    EXPECT_TRUE(std::find(files.begin(), files.end(), name) != files.end())
        << what << ": no tests/vectors/" << name << ".txt";
    for (const TCpuPath& path : CpuPathsOf(make)) {
        const std::string test = "Vectors/KnownAnswerTest.DigestsEqualThePublishedValues/" + name + "_" + path.provider;
        EXPECT_TRUE(tests.count(test) == 1) << what << ": no " << test;
    }
}

TEST(CatalogueCoverageTest, EveryClassHasItsVectorsOnEveryPath)
{
    int32_t classes = 0;
    for (size_t row = 0; row < Catalogue().size(); ++row) {
        const THashCreator create = Catalogue()[row].create;
        if (create == nullptr)
            continue; // the CRC entries: the CRC engine's own tests run every path
        ++classes;
        ExpectVectorsOnEveryPath(create()->GetName(), create,
                                 "row " + std::to_string(row) + " (" + Catalogue()[row].caption + ")");
    }
    EXPECT_GT(classes, 0);
}

// The known answers run over the files: a class registered for the contract
// tests without a file of its own would run no known answer at all.
// Snefru at the security levels other than 8 that the contract tests also
// run: no value of them is published and no independent library computes
// them, so they have no known answers; the level-8 vectors hold the code
// they share. A file for one of them ends its place here.
const std::set<std::string> kRegisteredWithoutValues = {"TSnefru_1_256", "TSnefru_5_128"};

TEST(CatalogueCoverageTest, EveryRegisteredClassHasItsVectorsOnEveryPath)
{
    const std::vector<std::string> names = HashMakerNames();
    EXPECT_FALSE(names.empty());
    const std::vector<std::string> files = KnownAnswerFiles();
    for (const std::string& name : names) {
        if (kRegisteredWithoutValues.count(name) == 0)
            ExpectVectorsOnEveryPath(name, FindHashMaker(name), "registered as " + name);
        else
            EXPECT_TRUE(std::find(files.begin(), files.end(), name) == files.end())
                << name << " has its known answers now: it is no longer one without values";
    }
}

} // namespace
