// Questions about the file system, with UTF-8 paths.
#pragma once

#include <string>

// True when `fileName` names a file (links followed), not a folder.
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& folder);
// True when `fileName` names a device or a pipe, something that opens like a
// file but holds none: on Windows a name the system takes for a device (NUL,
// CON, COM1, "com1.ini" in any folder, "\\.\pipe\..."), elsewhere a
// character or block device, a FIFO or a socket.
bool IsDeviceOrPipe(const std::string& fileName);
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

// True when nothing is at `fileName` or a folder on its way is missing: the
// one failure to open a file that means "there is no such file".
bool FileIsMissing(const std::string& fileName);
// Puts `source` in the place of `target` in one step, so that `target` is
// either the old file or the new one, never a part of either; the move is
// on disk before it returns. False when it could not be done.
bool MoveFileOver(const std::string& source, const std::string& target);
