/*
 * Turns UTF-8 paths into the absolute, prefixed UTF-16 form used by the wide file API, and
 * recognizes device paths. ToLongPath makes the path absolute with GetFullPathNameW. Under WOW64
 * it sends System32 to Sysnative, then adds "\\?\" or "\\?\UNC\", leaving "\\.\" paths as they
 * are.
 */
#include "platform/win/LongPath.h"

#include "platform/Unicode.h"
#include "platform/Wow64Path.h"
#include "platform/win/WinApi.h"

#include <string_view>
#include <vector>

namespace {

// A 32-bit program on 64-bit Windows.
bool RunsUnderWow64()
{
    // Asked once and kept. A failed call counts as not running under WOW64.
    static const bool wow64 = [] {
        BOOL redirected = FALSE;
        return IsWow64Process(GetCurrentProcess(), &redirected) && redirected;
    }();
    return wow64;
}

// Under WOW64 the System32 of a path means the real one: Sysnative.
std::wstring NativeSystemPath(const std::wstring& absolute)
{
    if (!RunsUnderWow64())
        return absolute;
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH + 1);
    // Zero means failure, and a length above MAX_PATH means the buffer was too small. Either way
    // the path stays unchanged.
    if (length == 0 || length > MAX_PATH)
        return absolute;
    return Utf8ToWide(System32ToSysnative(WideToUtf8(absolute), WideToUtf8(std::wstring(folder, length))));
}

} // namespace

bool IsDevicePath(const std::wstring& longPath)
{
    // Only "\\.\" paths can be devices; "\\?\" paths never are.
    if (longPath.rfind(L"\\\\.\\", 0) != 0)
        return false;
    const std::wstring_view rest = std::wstring_view(longPath).substr(4);
    const size_t separator = rest.find(L'\\');
    // "\\.\COM1" has no further separator, so it is a device. "\\.\pipe\x" matches "pipe"
    // regardless of case. "\\.\C:\x" is neither.
    return separator == std::wstring_view::npos ||
           CompareStringOrdinal(rest.data(), static_cast<int32_t>(separator), L"pipe", 4, TRUE) == CSTR_EQUAL;
}

std::wstring ToLongPath(const std::string& path)
{
    std::wstring wide = Utf8ToWide(path);
    // An empty path, or one that already has the prefix, is returned untouched, forward slashes
    // included.
    if (wide.empty() || wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    for (auto& c : wide)
        if (c == L'/')
            c = L'\\';
    // GetFullPathNameW handles any length and resolves "." and "..", which
    // the prefixed form no longer does.
    DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return wide;
    std::vector<wchar_t> full(needed);
    const DWORD written = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed)
        return wide;
    const std::wstring absolute = NativeSystemPath(std::wstring(full.data(), written));
    if (absolute.rfind(L"\\\\.\\", 0) == 0)
        return absolute; // devices keep their own form
    // "\\server\share\x" becomes "\\?\UNC\server\share\x".
    if (absolute.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}
