// Every class that the program's catalogue makes has a known-answer file and
// a known-answer test on every instruction-set path it takes here, so that a
// class added to the catalogue without its vectors, or not registered with
// the tests, fails by its name.
#include "app/HashFactory.h"
#include "hash/core/HkHash.h"
#include "support/CpuPaths.h"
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

TEST(CatalogueCoverageTest, EveryClassHasItsVectorsOnEveryPath)
{
    const std::vector<std::string> files = KnownAnswerFiles();
    const std::set<std::string> tests = RegisteredTests();
    int32_t classes = 0;
    for (size_t row = 0; row < Catalogue().size(); ++row) {
        const THashCreator create = Catalogue()[row].create;
        if (create == nullptr)
            continue; // the CRC entries: the CRC engine's own tests run every path
        ++classes;
        const std::string name = create()->GetName();
        EXPECT_TRUE(std::find(files.begin(), files.end(), name) != files.end())
            << "row " << row << " (" << Catalogue()[row].caption << "): no tests/vectors/" << name << ".txt";
        for (const TCpuPath& path : CpuPathsOf(std::function<Ref<IHash>()>(create))) {
            const std::string test =
                "Vectors/KnownAnswerTest.DigestsEqualThePublishedValues/" + name + "_" + path.provider;
            EXPECT_TRUE(tests.count(test) == 1)
                << "row " << row << " (" << Catalogue()[row].caption << "): no " << test;
        }
    }
    EXPECT_GT(classes, 0);
}

} // namespace
