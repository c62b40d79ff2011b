#include "platform/FileSystem.h"

#include "platform/Unicode.h"
#include "platform/win/LongPath.h"
#include "platform/win/WinApi.h"

namespace {

// Follows a link to its target: the attributes of a reparse point are those
// of the link, not of what it points to.
bool LinkTargetIsFile(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool FileExists(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    const std::wstring path = ToLongPath(fileName);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return LinkTargetIsFile(path);
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsDeviceOrPipe(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    const std::wstring path = ToLongPath(fileName);
    if (IsDevicePath(path))
        return true;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    // Something without attributes may still open (a FIFO under wine);
    // opened without access, a device is only asked, not used.
    const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool device = GetFileType(h) != FILE_TYPE_DISK;
    CloseHandle(h);
    return device;
}

bool DirectoryExists(const std::string& folder)
{
    if (folder.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(ToLongPath(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ForceDirectories(const std::string& folder)
{
    if (folder.empty())
        return false;
    if (DirectoryExists(folder))
        return true;
    std::string parent = folder;
    while (!parent.empty() && (parent.back() == '\\' || parent.back() == '/'))
        parent.pop_back();
    const size_t cut = parent.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0 && parent[cut - 1] != ':' && !ForceDirectories(parent.substr(0, cut)))
        return false;
    return CreateDirectoryW(ToLongPath(parent).c_str(), nullptr) != 0 || DirectoryExists(parent);
}

std::string ExpandFileName(const std::string& fileName)
{
    if (fileName.empty())
        return fileName;
    const std::wstring name = Utf8ToWide(fileName);
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return fileName;
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed)
        return fileName;
    full.resize(written);
    return WideToUtf8(full);
}

bool RemoveFile(const std::string& fileName) { return DeleteFileW(ToLongPath(fileName).c_str()) != 0; }

std::string SystemErrorMessage(int32_t errorCode)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(errorCode), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : L"";
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        text = L"System error " + std::to_wstring(errorCode);
    return WideToUtf8(text);
}

bool FileIsMissing(const std::string& fileName)
{
    if (GetFileAttributesW(ToLongPath(fileName).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

bool MoveFileOver(const std::string& source, const std::string& target)
{
    return MoveFileExW(ToLongPath(source).c_str(), ToLongPath(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
