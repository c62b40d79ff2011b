/*
 * Rewrites a path under the Windows folder's System32 into the Sysnative alias by string
 * comparison alone, without touching the file system.
 */
#include "platform/Wow64Path.h"

#include "platform/AsciiText.h"

std::string System32ToSysnative(std::string_view path, std::string_view windowsFolder)
{
    // Trimming the trailing backslashes makes "C:\Windows\" and "C:\Windows" build the same
    // System32 prefix.
    while (!windowsFolder.empty() && windowsFolder.back() == '\\')
        windowsFolder.remove_suffix(1);
    const std::string system32 = std::string(windowsFolder) + "\\System32";
    if (windowsFolder.empty() || path.size() < system32.size() ||
        !SameTextAscii(path.substr(0, system32.size()), system32))
        return std::string(path);
    const std::string_view rest = path.substr(system32.size());
    // For example, the rest "x" of C:\Windows\System32x leaves the path unchanged. An empty rest
    // is the folder itself, which is turned.
    if (!rest.empty() && rest.front() != '\\')
        return std::string(path); // System32x is another folder
    return std::string(path.substr(0, windowsFolder.size())) + "\\Sysnative" + std::string(rest);
}
