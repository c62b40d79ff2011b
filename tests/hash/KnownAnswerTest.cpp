// Every known-answer file against the hash class it names.
#include "support/HashMakers.h"
#include "support/KnownAnswers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

class KnownAnswerTest : public testing::TestWithParam<std::string> {};

TEST_P(KnownAnswerTest, DigestsEqualThePublishedValues)
{
    const std::string name = GetParam();
    const HashMaker make = FindHashMaker(name);
    ASSERT_TRUE(make) << "no hash class registered for vectors/" << name << ".txt";
    const auto answers = ReadKnownAnswers(name);
    ASSERT_FALSE(answers.empty());
    const Ref<IHash> hash = make();
    for (const auto& answer : answers) {
        EXPECT_EQ(ToLowerHex(hash->ComputeBytes(answer.input)->GetBytes()), answer.digest)
            << name << ".txt line " << answer.line << ": " << answer.inputText.substr(0, 80);
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, KnownAnswerTest, testing::ValuesIn(KnownAnswerFiles()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
