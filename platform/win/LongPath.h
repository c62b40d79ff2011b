// Paths for the wide file API: any Unicode, any length.
#pragma once

#include <string>

// The UTF-16 form of `path` that the wide API accepts beyond MAX_PATH:
// made absolute and given the "\\?\" (or "\\?\UNC\") prefix. In a 32-bit
// program on 64-bit Windows a path into System32 goes to Sysnative, the
// folder that name means everywhere else.
std::wstring ToLongPath(const std::string& path);

// Whether a path of ToLongPath names a device or a pipe, not a place on a
// disk: "\\.\NAME" (what NUL, CON, COM1 and a reserved name such as
// "com1.ini" in any folder turn into) or "\\.\pipe\...".
bool IsDevicePath(const std::wstring& longPath);
