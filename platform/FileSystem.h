// Questions about the file system, with UTF-8 paths.
#pragma once

#include <string>

// True when `fileName` names a file (links followed), not a folder.
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& folder);
// Creates `folder` and every missing folder above it; false on failure.
bool ForceDirectories(const std::string& folder);
// `fileName` made absolute against the current folder as it is now (on
// Windows as the system resolves it, "." and ".." taken out); an empty name
// stays empty.
std::string ExpandFileName(const std::string& fileName);
// Deletes a file; false when it could not be deleted.
bool RemoveFile(const std::string& fileName);

// The system's text for an error number of the last failed call.
std::string SystemErrorMessage(int32_t errorCode);
