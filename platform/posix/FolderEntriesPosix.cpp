/*
 * Lists the entries of a folder whose names match a shell wildcard pattern, ignoring case, and
 * derives attribute flags for each entry from stat.
 */
#include "platform/FolderEntries.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

std::vector<TFolderEntry> FindFolderEntries(const std::string& folder, const std::string& pattern)
{
    std::vector<TFolderEntry> entries;
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    DIR* dir = ::opendir(base.c_str());
    if (dir == nullptr)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        struct stat info {};
        // stat follows symbolic links, so a link to a folder is reported as a folder, and a broken
        // link is skipped.
        if (::stat((base + name).c_str(), &info) != 0)
            continue;
        // Anything that is not a folder gets faArchive.
        uint32_t attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
        if ((info.st_mode & S_IWUSR) == 0)
            attributes |= faReadOnly;
        // Names starting with a dot are marked hidden. readdir never returns an empty name, so
        // front() is always valid here.
        if (name.front() == '.')
            attributes |= faHidden;
        entries.push_back({name, attributes});
    }
    ::closedir(dir);
    return entries;
}
