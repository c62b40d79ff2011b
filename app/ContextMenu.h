// The Explorer context-menu entry "Open with quarix" for every file.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kShellKey = "*\\shell\\QUARIX";
inline constexpr const char* kShellCaption = "Open with quarix";
inline constexpr const char* kProgramFileName = "QUARIX.exe";

// "<folder>QUARIX.exe" quoted, then ",0": icon 0 of the program.
std::string ContextMenuIcon(const std::string& programFolder);
// The quoted program, a blank and the quoted "%1".
std::string ContextMenuCommand(const std::string& programFolder);

// Adds the entry for the program in `programFolder` (the running program's
// own, ending in the separator) when it is absent, removes it when present;
// after adding it writes MAIN/Select = 1 to that program's settings file.
void ToggleContextMenu(const std::string& programFolder);

// True only when the key existed and was deleted (a key with subkeys stays).
bool DeleteShellKey(uintptr_t rootKey, const std::string& keyPath);
