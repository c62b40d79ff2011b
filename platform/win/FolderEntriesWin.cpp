/*
 * Lists the entries of a folder that match a wildcard pattern, with their attributes, searching
 * through the long path form so that long names work.
 */
#include "platform/FolderEntries.h"

#include "platform/Unicode.h"
#include "platform/win/LongPath.h"
#include "platform/win/WinApi.h"

std::vector<TFolderEntry> FindFolderEntries(const std::string& folder, const std::string& pattern)
{
    std::vector<TFolderEntry> entries;
    std::string base = folder;
    // A separator is added only when one is missing, so "C:\x" and "C:\x\" search the same place.
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(ToLongPath(base + pattern).c_str(), &data);
    // No match and a missing folder both give an empty list.
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::wstring name = data.cFileName;
        // The "." and ".." entries are left out.
        if (name != L"." && name != L"..")
            entries.push_back({WideToUtf8(name), static_cast<uint32_t>(data.dwFileAttributes)});
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return entries;
}
