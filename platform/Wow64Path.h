// The file-system redirection of a 32-bit program on 64-bit Windows: there
// the name System32 leads to the 32-bit system folder (SysWOW64), and the
// real System32 is reached only as Sysnative. Explorer and the user mean the
// real one, so such a program opens System32 paths through Sysnative.
#pragma once

#include <string>
#include <string_view>

// `path` with a leading `windowsFolder`\System32 (ASCII case ignored, as a
// whole folder name) turned into `windowsFolder`\Sysnative; any other path
// unchanged. `path` is absolute with backslashes and without the "\\?\"
// prefix; `windowsFolder` is the system's Windows folder ("C:\Windows", a
// trailing backslash allowed). Both in the program's (WTF-8) form.
std::string System32ToSysnative(std::string_view path, std::string_view windowsFolder);
