// Each class's name, sizes and marker interfaces against the one table of
// them (tests/support/HashClasses.cpp).
#include "support/HashClasses.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(HashClassesTest, EachRowBuildsAnObjectOfItsNameSizesAndMarkers)
{
    std::set<std::string> names;
    for (const THashClassRow& row : HashClassRows()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " has two rows";
        const Ref<IHash> hash = row.make();
        EXPECT_EQ(hash->GetName(), row.name);
        ExpectMatchesItsRow(hash);
    }
}

// The classes that the known answers and the contract tests run over, each
// with the row of the name it answers.
TEST(HashClassesTest, EveryRegisteredClassHasItsRow)
{
    for (const std::string& registered : HashMakerNames()) {
        SCOPED_TRACE("registered as " + registered);
        ExpectMatchesItsRow(FindHashMaker(registered)());
    }
}

} // namespace
