// Share modes between processes on Windows: the library reads a file while
// letting others read but not write it.
#ifdef _WIN32
#include "hash/digest/HkMD5.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

std::wstring HolderProgram()
{
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    std::wstring path(self, n);
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"quarix_file_holder.exe";
}

// Starts the holder; returns its process handle, or null if it did not
// start. Under load wine now and then refuses to start a process with an
// internal error that a second try does not meet.
HANDLE StartHolder(const std::wstring& mode, const std::string& file)
{
    std::wstring command = L"\"" + HolderProgram() + L"\" " + mode + L" \"" + Utf8ToWide(file) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            Sleep(200);
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            return process.hProcess;
        }
    }
    return nullptr;
}

DWORD WaitForExit(HANDLE process)
{
    WaitForSingleObject(process, 30000);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code;
}

TEST(ShareModeTest, AFileAnotherProcessWritesCannotBeHashed)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("busy \xC3\xA4.bin", TestBytes(100));
    const HANDLE holder = StartHolder(L"hold", file);
    ASSERT_NE(holder, nullptr);
    for (int32_t i = 0; i < 400 && !FileExists(file + ".ready"); ++i)
        Sleep(25);
    ASSERT_TRUE(FileExists(file + ".ready"));
    try {
        MakeRef<TMD5>()->ComputeFile(file, 0, -1);
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + file + "\". ", 0), 0u) << e.Message();
        EXPECT_GT(e.Message().size(), file.size() + 20) << "the system's reason is missing";
    }
    folder.WriteFile("busy \xC3\xA4.bin.release", TBytes());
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
    EXPECT_EQ(WaitForExit(writer), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    TFileStream secondReader(file, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(secondReader.GetSize(), 10);
}

TEST(ShareModeTest, AnExclusiveOpenAdmitsNobodyElse)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("exclusive.bin", TestBytes(10));
    TFileStream exclusive(file, fmOpenRead | fmShareExclusive);
    EXPECT_THROW(TFileStream(file, fmOpenRead | fmShareDenyNone), EFOpenError);
}

} // namespace
#endif
