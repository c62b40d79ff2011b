// Questions about the file system, with UTF-8 paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
// What a writer needs to know of the file at a name before it puts new
// content there.
struct TFileFacts {
    bool exists = false;
    // The read-only attribute; on POSIX no write permission for anybody, or
    // none for this user.
    bool readOnly = false;
    // Why it is read-only, as the system's error number for it: on Windows
    // ERROR_FILE_READ_ONLY, on POSIX what a write would meet (EACCES, EPERM,
    // EROFS).
    int32_t readOnlyError = 0;
    // A new file in its place would lose what this one has: a second name
    // (a hard link shares the data, not the name) or, on POSIX, an owner or
    // group this user cannot give a new file.
    bool keepInPlace = false;
    // The file the name leads to, symbolic links followed; the name itself
    // when nothing is there.
    std::string resolvedName;
};
// False when something is at `fileName` that cannot be asked (a folder, a
// file the user may not see): no write should try it.
bool QueryFileFacts(const std::string& fileName, TFileFacts& facts);

// The outcome of one try to put content into a file: `busy` when another
// program has the file open for the moment (Windows refuses a write or a
// replace then), worth a second try.
enum class TFileWrite { done, busy, failed };

// True when `systemError` (EFileStreamError::SystemError of a file that
// could not be made) says that its folder takes no new files from this
// user, by its permissions or a lock, not that the volume has no room left
// or that anything else went wrong: only then may a file already in that
// folder still be written where it is.
bool IsFolderRefusal(int32_t systemError);

// Writes `content` into the existing file itself (the same file, its names,
// attributes and security kept) and puts it on the disk. The file is first
// made as long as the new content, and is left as it was when that fails
// (a full disk): the old bytes are only overwritten once the new ones fit.
TFileWrite OverwriteFile(const std::string& fileName, std::string_view content);
// Puts the file `replacement`, which lies in the folder of `target`, in the
// place of `target` in one step, so that `target` is either the old file or
// the new one, never a part of either. The new file takes over the old one's
// attributes, security and streams (on POSIX its permissions and owner); a
// missing `target` is created. Once done, `replacement` is gone.
TFileWrite ReplaceFileWith(const std::string& target, const std::string& replacement);

// Seconds since the file was last written; negative when that is unknown.
int64_t SecondsSinceWritten(const std::string& fileName);
