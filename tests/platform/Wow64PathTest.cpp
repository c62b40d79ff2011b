// The path rule of a 32-bit program on 64-bit Windows: System32 means the
// real system folder, which such a program reaches as Sysnative.
#include "platform/Wow64Path.h"

#include <gtest/gtest.h>

namespace {

// Only a System32 component directly under the given Windows folder is replaced. The folder and
// that component match without regard to case, and the rest of the path keeps its own spelling and
// bytes. A trailing backslash on the folder or on the path does not stop the match.
TEST(Wow64PathTest, System32BecomesSysnativeAndNothingElseChanges)
{
    // An empty Windows folder, as in the last row, leaves the path unchanged.
    const struct {
        std::string path;
        std::string windowsFolder;
        std::string expected;
    } cases[] = {
        {"C:\\Windows\\System32\\drivers\\etc\\hosts", "C:\\Windows", "C:\\Windows\\Sysnative\\drivers\\etc\\hosts"},
        {"c:\\WINDOWS\\system32\\notepad.exe", "C:\\Windows", "c:\\WINDOWS\\Sysnative\\notepad.exe"},
        {"C:\\Windows\\System32", "C:\\Windows\\", "C:\\Windows\\Sysnative"},
        {"C:\\Windows\\System32\\", "C:\\Windows", "C:\\Windows\\Sysnative\\"},
        {"E:\\WinNT\\System32\\Ärger \xED\xA0\x80.dll", "E:\\WinNT", "E:\\WinNT\\Sysnative\\Ärger \xED\xA0\x80.dll"},
        // Not the system folder itself.
        {"C:\\Windows\\System32x\\a.dll", "C:\\Windows", "C:\\Windows\\System32x\\a.dll"},
        {"C:\\Windows\\SysWOW64\\a.dll", "C:\\Windows", "C:\\Windows\\SysWOW64\\a.dll"},
        {"C:\\Windows\\Sysnative\\a.dll", "C:\\Windows", "C:\\Windows\\Sysnative\\a.dll"},
        {"D:\\Windows\\System32\\a.dll", "C:\\Windows", "D:\\Windows\\System32\\a.dll"},
        {"C:\\Windows2\\System32\\a.dll", "C:\\Windows", "C:\\Windows2\\System32\\a.dll"},
        {"C:\\Data\\Windows\\System32\\a.dll", "C:\\Windows", "C:\\Data\\Windows\\System32\\a.dll"},
        {"\\\\server\\share\\Windows\\System32\\a.dll", "C:\\Windows", "\\\\server\\share\\Windows\\System32\\a.dll"},
        {"C:\\Windows", "C:\\Windows", "C:\\Windows"},
        {"C:\\Windows\\System32\\a.dll", "", "C:\\Windows\\System32\\a.dll"},
    };
    // All rows run inside one test, so the path is streamed into each expectation to show which
    // row failed.
    for (const auto& c : cases)
        EXPECT_EQ(System32ToSysnative(c.path, c.windowsFolder), c.expected) << c.path;
}

} // namespace
