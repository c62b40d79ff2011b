#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

bool FileIsMissing(const std::string& fileName)
{
    struct stat info {};
    return ::stat(fileName.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool MoveFileOver(const std::string& source, const std::string& target)
{
    return std::rename(source.c_str(), target.c_str()) == 0;
}
