// Share modes between processes on Windows: the library reads a file while
// letting others read but not write it.
#ifdef _WIN32
#include "hash/digest/HkMD5.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"
#include "support/HolderProcess.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The "hold" helper creates a ".ready" file next to the target once it holds the file, and exits
// after a ".release" file appears there. Between those two points, opening the file for hashing
// must fail.
TEST(ShareModeTest, AFileAnotherProcessWritesCannotBeHashed)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("busy \xC3\xA4.bin", TestBytes(100));
    const HANDLE holder = StartHolder(L"hold", file);
    ASSERT_NE(holder, nullptr);
    // Without this wait, the hash could open the file before the helper holds it.
    ASSERT_TRUE(WaitForFile(file + ".ready"));
    try {
        MakeRef<TMD5>()->ComputeFile(file, 0, -1);
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        // Position 0 makes rfind test only the start of the message; the system's reason that
        // follows depends on the system's language.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + file + "\". ", 0), 0u) << e.Message();
        EXPECT_GT(e.Message().size(), file.size() + 20) << "the system's reason is missing";
    }
    folder.WriteFile("busy \xC3\xA4.bin.release", TBytes());
    // Exit code 0 means the helper saw the release file; the comparison below then shows the
    // file's bytes are as written.
    EXPECT_EQ(WaitForExit(holder), 0u);
    // Once the writer is gone the file hashes.
    EXPECT_EQ(ToLowerHex(MakeRef<TMD5>()->ComputeFile(file, 0, -1)->GetBytes()),
              ToLowerHex(MakeRef<TMD5>()->ComputeBytes(TestBytes(100))->GetBytes()));
}

TEST(ShareModeTest, WhileTheLibraryReadsOthersMayReadButNotWrite)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("reading.bin", TestBytes(10));
    TFileStream reading(file, fmOpenRead | fmShareDenyWrite);
    const HANDLE writer = StartHolder(L"try-write", file);
    ASSERT_NE(writer, nullptr);
    // The "try-write" helper returns its open error as its exit code, so the library's
    // fmShareDenyWrite shows up as ERROR_SHARING_VIOLATION.
    EXPECT_EQ(WaitForExit(writer), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Neither reader asks for write access, so the two handles with this share mode admit each
    // other.
    TFileStream secondReader(file, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(secondReader.GetSize(), 10);
}

TEST(ShareModeTest, AReaderThatAllowsDeleteLetsTheFileBeReplacedNotWritten)
{
    // The settings reader: another copy of the program may put a new file in
    // this one's place meanwhile, and the reader goes on with the old one.
    TempFolder folder;
    const std::string file = folder.WriteFile("quarix.ini", BytesOf("old"));
    const std::string aside = folder.File("aside.ini");
    for (const uint16_t share : {fmShareDenyWrite, fmShareDenyWriteAllowDelete}) {
        SCOPED_TRACE(share);
        TFileStream reading(file, fmOpenRead | share);
        EXPECT_THROW(TFileStream(file, fmOpenWrite | fmShareDenyNone), EFOpenError);
        const bool moved = MoveFileExW(PathFromUtf8(file).c_str(), PathFromUtf8(aside).c_str(), 0) != 0;
        // Only the mode that also allows delete lets the open file be renamed.
        EXPECT_EQ(moved, share == fmShareDenyWriteAllowDelete);
        if (moved) {
            // Renaming the file back readies it for the next pass; the open handle still reads the
            // three old bytes.
            ASSERT_TRUE(MoveFileExW(PathFromUtf8(aside).c_str(), PathFromUtf8(file).c_str(), 0));
            char bytes[8] = {};
            EXPECT_EQ(reading.Read(bytes, sizeof bytes), 3);
            EXPECT_EQ(std::string(bytes), "old");
        }
    }
}

TEST(ShareModeTest, AnExclusiveOpenAdmitsNobodyElse)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("exclusive.bin", TestBytes(10));
    TFileStream exclusive(file, fmOpenRead | fmShareExclusive);
    // An exclusive open refuses even a reader that itself shares everything.
    EXPECT_THROW(TFileStream(file, fmOpenRead | fmShareDenyNone), EFOpenError);
}

} // namespace
#endif
