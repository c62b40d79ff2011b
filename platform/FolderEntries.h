// The entries of a folder that match a file-name pattern.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Attribute bits as the Windows file system reports them.
inline constexpr uint32_t faReadOnly = 0x01;
inline constexpr uint32_t faHidden = 0x02;
inline constexpr uint32_t faDirectory = 0x10;
inline constexpr uint32_t faArchive = 0x20;

struct TFolderEntry {
    std::string name; // without the folder, UTF-8
    uint32_t attributes = 0;
};

// Every entry of `folder` (ending in the separator or not) whose name matches
// `pattern` ("*" and "?" wildcards, letter case ignored), files and folders
// of any attribute, in the order the file system returns them. A missing
// folder has no entries.
std::vector<TFolderEntry> FindFolderEntries(const std::string& folder, const std::string& pattern);
