// A file beyond 4 GiB: offsets and sizes are 64-bit in both Windows builds.
// The file is sparse: a head, a hole of zeros, and a tail past 4 GiB.
#ifdef _WIN32
#include "hash/checksum/HkMurmur2_64.h"
#include "hash/digest/HkMD5.h"
#include "hash/extended/HkBlake2S.h"
#include "hash/extended/HkBlake2SParams.h"
#include "platform/FileStream.h"
#include "support/LargeFile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(LargeFileTest, ASparseFileBeyondFourGiBHashesToTheOraclesValue)
{
    TempFolder folder;
    const std::string file = folder.File("sparse.bin");
    WriteSparseLargeFile(file);
    EXPECT_EQ(TFileStream(file, fmOpenRead).GetSize(), kLargeFileSize);
    const Ref<IHash> md5(new TMD5());
    EXPECT_EQ(ToLowerHex(md5->ComputeFile(file, 0, -1)->GetBytes()), kLargeFileMd5);
    // The tail lies beyond 4 GiB.
    EXPECT_EQ(ToLowerHex(md5->ComputeFile(file, kLargeFileTailOffset, -1)->GetBytes()),
              ToLowerHex(md5->ComputeBytes(BytesOf(kLargeFileTail))->GetBytes()));
    EXPECT_EQ(ToLowerHex(md5->ComputeFile(file, kLargeFileTailOffset - 3, 5)->GetBytes()),
              ToLowerHex(md5->ComputeBytes(BytesOf(std::string(3, '\0') + kLargeFileTail.substr(0, 2)))->GetBytes()));
}

// BLAKE2s keeps its own byte counter: it must carry past 2^32.
TEST(LargeFileTest, Blake2sOfTheSparseFileAgreesWithTheOracle)
{
    TempFolder folder;
    const std::string file = folder.File("sparse.bin");
    WriteSparseLargeFile(file);
    const Ref<IHash> blake2s(new TBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{32})), nullptr, true));
    EXPECT_EQ(ToLowerHex(blake2s->ComputeFile(file, 0, -1)->GetBytes()), kLargeFileBlake2s256);
}

// MurmurHash64A mixes the length in before the first byte: the file's
// length is announced, and its bytes are hashed as they arrive.
TEST(LargeFileTest, Murmur2_64OfTheSparseFileAgreesWithThePlainLoop)
{
    TempFolder folder;
    const std::string file = folder.File("sparse.bin");
    WriteSparseLargeFile(file);
    const Ref<IHash> murmur(new TMurmur2_64());
    EXPECT_EQ(ToLowerHex(murmur->ComputeFile(file, 0, -1)->GetBytes()), kLargeFileMurmur2_64);
}

} // namespace
#endif
