// Paths for the wide file API: any Unicode, any length.
#pragma once

#include <string>

// The UTF-16 form of `path` that the wide API accepts beyond MAX_PATH:
// made absolute and given the "\\?\" (or "\\?\UNC\") prefix.
std::wstring ToLongPath(const std::string& path);
