// File names that hold an unpaired UTF-16 surrogate (NTFS allows them): the
// program's path strings carry them (WTF-8), so such a file is listed, found,
// opened and hashed by its own name, and two names that differ only in their
// surrogate stay two files.
#ifdef _WIN32
#include "hash/digest/HkMD5.h"
#include "platform/FileSystem.h"
#include "platform/FolderEntries.h"
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool CreateWithText(const std::wstring& path, const std::string& text)
{
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return written == text.size();
}

bool RunsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST(SurrogateNameTest, ANameWithAnUnpairedSurrogateIsListedFoundAndHashed)
{
    TempFolder folder;
    const std::string base = PathToUtf8(folder.Path()) + "\\";
    const struct {
        std::wstring wideName;
        std::string name; // as the program keeps it
        std::string content;
        std::string md5;
    } files[] = {
        {L"lone \xD800 half.bin", "lone \xED\xA0\x80 half.bin", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {L"lone \xDBFF half.bin", "lone \xED\xAF\xBF half.bin", "123456789", "25f9e794323b453885f5181f1b624d0b"},
        {L"lone half \xDC00.bin", "lone half \xED\xB0\x80.bin", "", "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const auto& f : files) {
        const bool created = CreateWithText(Utf8ToWide(base) + f.wideName, f.content);
        // Wine (8) keeps file names as UTF-8 on the Unix side and cannot hold
        // such a name (CreateFileW fails with ERROR_FILE_NOT_FOUND); NTFS can.
        if (!created && RunsUnderWine())
            GTEST_SKIP() << "this file system cannot hold names with unpaired surrogates";
        ASSERT_TRUE(created) << "error " << GetLastError();
    }

    std::vector<std::string> listed;
    for (const TFolderEntry& entry : FindFolderEntries(base, "lone*.bin"))
        listed.push_back(entry.name);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected;
    for (const auto& f : files)
        expected.push_back(f.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    for (const auto& f : files) {
        const std::string path = base + f.name;
        EXPECT_TRUE(FileExists(path)) << f.md5;
        EXPECT_EQ(ToLowerHex(MakeRef<TMD5>()->ComputeFile(path, 0, -1)->GetBytes()), f.md5);
        EXPECT_TRUE(RemoveFile(path));
    }
}

} // namespace
#endif
