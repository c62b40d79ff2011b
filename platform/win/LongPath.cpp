#include "platform/win/LongPath.h"

#include "platform/Unicode.h"
#include "platform/win/WinApi.h"

#include <vector>

std::wstring ToLongPath(const std::string& path)
{
    std::wstring wide = Utf8ToWide(path);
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
    std::wstring absolute(full.data(), written);
    if (absolute.rfind(L"\\\\.\\", 0) == 0)
        return absolute; // devices keep their own form
    if (absolute.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}
