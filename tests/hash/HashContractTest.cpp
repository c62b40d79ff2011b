// What every hash class promises, whatever its algorithm: the digest does not
// depend on how the message is cut, clones are independent, TransformFinal
// leaves the object ready, and every feeding road gives the same digest; on
// every instruction-set path the class has here.
#include "support/CpuPaths.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include "hash/core/HkHash.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/Stream.h"
#include "support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class HashContractTest : public testing::TestWithParam<THashOnPath> {
protected:
    Ref<IHash> Make() const { return MakeOnPath(GetParam()); }

    std::vector<int32_t> Lengths(const Ref<IHash>& hash) const
    {
        const int32_t b = std::max(hash->GetBlockSize(), 1);
        return {0, 1, 3, b - 1, b, b + 1, 2 * b, 2 * b + 7, 1000, 4099};
    }
};

std::string Hex(const Ref<IHashResult>& result) { return ToLowerHex(result->GetBytes()); }

TEST_P(HashContractTest, RandomSplitsGiveTheDigestOfTheWholeMessage)
{
    const Ref<IHash> hash = Make();
    SplitRandom random(7);
    for (const int32_t length : Lengths(hash)) {
        if (length < 0)
            continue;
        const TBytes data = TestBytes(length, static_cast<uint32_t>(length) + 11);
        const std::string whole = Hex(hash->ComputeBytes(data));
        for (int32_t trial = 0; trial < 4; ++trial) {
            hash->Initialize();
            int32_t index = 0;
            while (index < length) {
                // Zero-length pieces and pieces longer than a block included.
                const auto piece = static_cast<int32_t>(
                    std::min<uint32_t>(random.Below(3 * hash->GetBlockSize() + 2), length - index));
                hash->TransformBytes(data, index, piece);
                index += piece;
            }
            EXPECT_EQ(Hex(hash->TransformFinal()), whole) << "length " << length << ", trial " << trial;
        }
    }
}

TEST_P(HashContractTest, ByteByByteEqualsAtOnce)
{
    const Ref<IHash> hash = Make();
    const TBytes data = TestBytes(3 * std::max(hash->GetBlockSize(), 1) + 5, 3);
    const std::string whole = Hex(hash->ComputeBytes(data));
    hash->Initialize();
    for (int32_t i = 0; i < data.Length(); ++i)
        hash->TransformBytes(data, i, 1);
    EXPECT_EQ(Hex(hash->TransformFinal()), whole);
}

// Cloned with nothing, part of a block, a full block or a block and a byte
// buffered (and past the 1 KiB chunks of the classes that buffer more than a
// block), a clone finishes to the source object's digest, and work on the
// source object or on another clone leaves it alone.
TEST_P(HashContractTest, CloneInTheMiddleFinishesAlikeAndStaysIndependent)
{
    const Ref<IHash> hash = Make();
    hash->SetBufferSize(777);
    const int32_t b = std::max(hash->GetBlockSize(), 1);
    const TBytes data = TestBytes(2 * b + 1100, 5);
    const std::string expected = Hex(hash->ComputeBytes(data));

    for (const int32_t point : {0, 1, b - 1, b, b + 1, b + 6, 2 * b - 1, 2 * b + 1, 1025, data.Length()}) {
        hash->Initialize();
        hash->TransformBytes(data, 0, point);
        const Ref<IHash> clone = hash->Clone();
        EXPECT_EQ(clone->GetName(), hash->GetName());
        EXPECT_EQ(HashProvider(clone), GetParam().provider); // made outside the narrowing, it keeps the path
        EXPECT_EQ(clone->GetBufferSize(), 777);
        EXPECT_EQ(clone->GetHashSize(), hash->GetHashSize());
        EXPECT_EQ(clone->GetBlockSize(), hash->GetBlockSize());
        const Ref<IHash> other = hash->Clone();
        other->TransformBytes(TestBytes(50, 99));

        hash->TransformBytes(data, point, data.Length() - point);
        EXPECT_EQ(Hex(hash->TransformFinal()), expected) << "cloned after " << point << " bytes";
        clone->TransformBytes(data, point, data.Length() - point);
        EXPECT_EQ(Hex(clone->TransformFinal()), expected) << "cloned after " << point << " bytes";
    }

    // A clone of an object that has just finished a message is ready for the next.
    const Ref<IHash> fresh = hash->Clone();
    fresh->TransformBytes(data);
    EXPECT_EQ(Hex(fresh->TransformFinal()), expected);
}

TEST_P(HashContractTest, TransformFinalLeavesTheObjectReadyForTheNextMessage)
{
    const Ref<IHash> hash = Make();
    const std::string empty = Hex(hash->ComputeBytes(TBytes()));
    hash->TransformBytes(TestBytes(100, 1));
    hash->TransformFinal();
    EXPECT_EQ(Hex(hash->TransformFinal()), empty);
    // Compute operations discard what was fed before them.
    hash->TransformBytes(TestBytes(10, 2));
    EXPECT_EQ(Hex(hash->ComputeBytes(TBytes())), empty);
}

TEST_P(HashContractTest, TheResultHasHashSizeBytes)
{
    const Ref<IHash> hash = Make();
    EXPECT_EQ(hash->ComputeBytes(TestBytes(10)).Get()->GetBytes().Length(), hash->GetHashSize());
}

TEST_P(HashContractTest, MemoryStreamAndFileGiveTheDigestOfTheBytes)
{
    const Ref<IHash> hash = Make();
    hash->SetBufferSize(1000); // several chunks, the last one short
    TempFolder folder;
    for (const int32_t length : {0, 1000, 2999, 3000}) {
        const TBytes data = TestBytes(length, 17);
        const std::string expected = Hex(hash->ComputeBytes(data));
        EXPECT_EQ(Hex(hash->ComputeUntyped(data.Data(), length)), expected) << length;
        TMemoryStream stream;
        stream.WriteBuffer(data.Data(), length);
        stream.SetPosition(0);
        EXPECT_EQ(Hex(hash->ComputeStream(&stream, -1)), expected) << length;
        const std::string file = folder.WriteFile("data.bin", data);
        EXPECT_EQ(Hex(hash->ComputeFile(file, 0, -1)), expected) << length;
        if (length > 10) {
            EXPECT_EQ(Hex(hash->ComputeFile(file, 3, length - 10)),
                      Hex(hash->ComputeBytes(TBytes::FromRange(data.Data() + 3, length - 10))));
        }
    }
}

// A range outside the array is refused with its numbers, whichever form of
// TransformBytes names it, and the refused call feeds nothing.
TEST_P(HashContractTest, ARangeOutsideTheArrayIsRefusedAndFeedsNothing)
{
    const Ref<IHash> hash = Make();
    const TBytes data = TestBytes(10, 4);
    const std::string expected = Hex(hash->ComputeBytes(data));
    const auto message = [](int64_t length, int64_t index) {
        return "The range of " + std::to_string(length) + " bytes at index " + std::to_string(index) +
               " lies outside the array of 10 bytes";
    };
    const struct {
        int32_t index;
        int32_t length;
    } ranges[] = {{8, 3},         {-1, 2},        {2, -1},        {0, 11},        {11, 0},
                  {1, INT32_MAX}, {INT32_MAX, 1}, {INT32_MIN, 5}, {5, INT32_MIN}, {INT32_MAX, INT32_MAX}};
    // The two-argument form runs to the end of the array, so its length is
    // 10 - index, which for the most negative indexes needs 64 bits.
    const int32_t indexes[] = {11, -1, INT32_MAX, INT32_MIN, INT32_MIN + 9, -INT32_MAX};

    hash->Initialize();
    hash->TransformBytes(data, 0, 4);
    for (const auto& r : ranges) {
        ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { hash->TransformBytes(data, r.index, r.length); },
                                                          message(r.length, r.index));
    }
    for (const int32_t index : indexes) {
        ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { hash->TransformBytes(data, index); },
                                                          message(int64_t{10} - index, index));
    }
    hash->TransformBytes(data, 10, 0); // an empty range at the end is inside
    hash->TransformBytes(data, 4);
    EXPECT_EQ(Hex(hash->TransformFinal()), expected);
}

// Above a MiB the stream and file roads read ahead on a second thread, and
// untyped memory is fed in place: the same digest, and the memory unchanged.
TEST_P(HashContractTest, LargeInputsGiveTheDigestOfTheBytesOnEveryRoad)
{
    const Ref<IHash> hash = Make();
    const int32_t length = (1 << 20) + 4099;
    const TBytes data = TestBytes(length, 23);
    const TBytes original = data.Copy();
    const std::string expected = Hex(hash->ComputeBytes(data));
    EXPECT_EQ(Hex(hash->ComputeUntyped(data.Data(), length)), expected);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), original.begin()));
    TMemoryStream stream;
    stream.WriteBuffer(data.Data(), length);
    stream.SetPosition(0);
    EXPECT_EQ(Hex(hash->ComputeStream(&stream, -1)), expected);
    TempFolder folder;
    const std::string file = folder.WriteFile("large.bin", data);
    EXPECT_EQ(Hex(hash->ComputeFile(file, 0, -1)), expected);
    EXPECT_EQ(Hex(hash->ComputeFile(file, 5, length - 9)),
              Hex(hash->ComputeBytes(TBytes::FromRange(data.Data() + 5, length - 9))));
}

INSTANTIATE_TEST_SUITE_P(AllClasses, HashContractTest, testing::ValuesIn(EveryHashOnEveryPath()),
                         [](const testing::TestParamInfo<THashOnPath>& param) { return HashOnPathName(param.param); });

} // namespace
