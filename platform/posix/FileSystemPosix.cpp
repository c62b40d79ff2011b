#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const std::string& fileName)
{
    struct stat info {};
    return !fileName.empty() && ::stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsDeviceOrPipe(const std::string& fileName)
{
    struct stat info {};
    return !fileName.empty() && ::stat(fileName.c_str(), &info) == 0 &&
           (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

bool DirectoryExists(const std::string& folder)
{
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExpandFileName(const std::string& fileName)
{
    if (fileName.empty() || fileName.front() == '/')
        return fileName;
    std::string folder(4096, '\0');
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            return fileName;
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder + (folder.back() == '/' ? "" : "/") + fileName;
}

bool ForceDirectories(const std::string& folder)
{
    if (folder.empty())
        return false;
    if (DirectoryExists(folder))
        return true;
    std::string parent = folder;
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    const size_t cut = parent.rfind('/');
    if (cut != std::string::npos && cut > 0 && !ForceDirectories(parent.substr(0, cut)))
        return false;
    return ::mkdir(parent.c_str(), 0777) == 0 || DirectoryExists(parent);
}

bool RemoveFile(const std::string& fileName) { return ::unlink(fileName.c_str()) == 0; }

std::string SystemErrorMessage(int32_t errorCode) { return std::strerror(errorCode); }

bool IsFolderRefusal(int32_t systemError) { return systemError == EACCES || systemError == EPERM; }

bool FileIsMissing(const std::string& fileName)
{
    struct stat info {};
    return ::stat(fileName.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

namespace {

// A file written to the end, or false.
bool WriteAll(int fd, std::string_view content)
{
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the file at least `length` bytes long with its room on the disk
// taken, touching none of the bytes it has (a mere ftruncate would promise
// room a full disk does not have). False, with the file as it was, when it
// cannot.
bool ReserveLength(int fd, size_t length)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    const auto old = static_cast<off_t>(info.st_size);
    const auto wanted = static_cast<off_t>(length);
    if (wanted <= old)
        return true;
    int error;
    do {
        error = ::posix_fallocate(fd, old, wanted - old);
    } while (error == EINTR);
    if (error == 0)
        return true;
    // A part of the room may have been taken, and the length grown with it.
    [[maybe_unused]] const int undone = ::ftruncate(fd, old);
    return false;
}

// A rename is on the disk once its folder is.
void FlushFolderOf(const std::string& fileName)
{
    const size_t cut = fileName.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : fileName.substr(0, cut);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool QueryFileFacts(const std::string& fileName, TFileFacts& facts)
{
    facts = TFileFacts();
    facts.resolvedName = fileName;
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(info.st_mode))
        return false;
    facts.exists = true;
    // Root may write where no write permission is given; the program does
    // not. A write would meet what access() meets.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        facts.readOnly = true;
        facts.readOnlyError = EACCES;
    } else if (::access(fileName.c_str(), W_OK) != 0) {
        facts.readOnly = true;
        facts.readOnlyError = errno;
    }
    // Only root may give a new file another owner or any group.
    const bool othersFile = info.st_uid != ::geteuid() || info.st_gid != ::getegid();
    facts.keepInPlace = info.st_nlink > 1 || (othersFile && ::geteuid() != 0);
    if (char* resolved = ::realpath(fileName.c_str(), nullptr)) {
        facts.resolvedName = resolved;
        std::free(resolved);
    }
    return true;
}

TFileWrite OverwriteFile(const std::string& fileName, std::string_view content)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ETXTBSY || errno == EBUSY ? TFileWrite::busy : TFileWrite::failed;
    const bool ok = ReserveLength(fd, content.size()) && WriteAll(fd, content) &&
                    ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok ? TFileWrite::done : TFileWrite::failed;
}

TFileWrite ReplaceFileWith(const std::string& target, const std::string& replacement)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        // The permissions and (for root) the owner and group of the old file.
        if (::chmod(replacement.c_str(), info.st_mode & 07777) != 0)
            return TFileWrite::failed;
        if (::geteuid() == 0 && ::chown(replacement.c_str(), info.st_uid, info.st_gid) != 0)
            return TFileWrite::failed;
    }
    if (::rename(replacement.c_str(), target.c_str()) != 0)
        return errno == EBUSY || errno == ETXTBSY ? TFileWrite::busy : TFileWrite::failed;
    FlushFolderOf(target);
    return TFileWrite::done;
}

int64_t SecondsSinceWritten(const std::string& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return -1;
    return static_cast<int64_t>(std::time(nullptr)) - static_cast<int64_t>(info.st_mtime);
}
