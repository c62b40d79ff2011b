// Every known-answer file against the hash class it names, on every
// instruction-set path that class has here.
#include "support/CpuPaths.h"
#include "support/HashMakers.h"
#include "support/KnownAnswers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

class KnownAnswerTest : public testing::TestWithParam<THashOnPath> {};

TEST_P(KnownAnswerTest, DigestsEqualThePublishedValues)
{
    const std::string& name = GetParam().hashName;
    // The suite is built from the vector files, so a file whose name has no registered maker fails
    // here with the file's path instead of later in MakeOnPath.
    ASSERT_TRUE(FindHashMaker(name)) << "no hash class registered for vectors/" << name << ".txt";
    const auto answers = ReadKnownAnswers(name);
    ASSERT_FALSE(answers.empty());
    const Ref<IHash> hash = MakeOnPath(GetParam());
    for (const auto& answer : answers) {
        // One object hashes every answer in turn; a failure names the file line and the provider,
        // with at most 80 characters of the input.
        EXPECT_EQ(ToLowerHex(hash->ComputeBytes(answer.input)->GetBytes()), answer.digest)
            << name << ".txt line " << answer.line << " on " << GetParam().provider << ": "
            << answer.inputText.substr(0, 80);
    }
}

// Each known-answer file is paired with each path its class has, and HashOnPathName gives each
// pair a readable test name.
INSTANTIATE_TEST_SUITE_P(Vectors, KnownAnswerTest, testing::ValuesIn(HashPathsOf(KnownAnswerFiles())),
                         [](const testing::TestParamInfo<THashOnPath>& param) { return HashOnPathName(param.param); });

} // namespace
