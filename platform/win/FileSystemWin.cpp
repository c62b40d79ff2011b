#include "platform/FileSystem.h"

#include "platform/Unicode.h"
#include "platform/win/LongPath.h"
#include "platform/win/WinApi.h"

#include <algorithm>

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

// The errors that mean "there is no such file".
bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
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
    return IsMissingError(GetLastError());
}

namespace {

// Failures that another program causes while it has the file open for a
// moment (a second copy of this program, a virus scanner, an indexer): a
// share mode that refuses this access, a file another handle keeps from
// being replaced ("access denied", "unable to remove the replaced file").
TFileWrite Outcome(DWORD error)
{
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        return TFileWrite::busy;
    default:
        return TFileWrite::failed;
    }
}

// "\\?\C:\x" as "C:\x", "\\?\UNC\server\share\x" as "\\server\share\x".
std::wstring WithoutLongPrefix(const std::wstring& path)
{
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

// The path of the file `file` is open on, links and junctions resolved.
bool FinalPath(HANDLE file, std::wstring& path)
{
    const DWORD needed = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (needed == 0)
        return false;
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), needed, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= needed)
        return false;
    buffer.resize(length);
    path = WithoutLongPrefix(buffer);
    return true;
}

// Wine's ReplaceFileW is two moves: the old file aside, then the new one in
// its place. In between there is no file (another copy reads it as missing
// and writes defaults over everything), and a refused first move leaves an
// empty "rfc*.tmp" file behind. Its MoveFileExW is one rename, as wanted.
bool ReplaceIsTwoMoves()
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// What a file that takes another's place must carry so that nothing seems
// changed but its content. Windows' ReplaceFileW keeps these itself, wine's
// does not; a written file is due for backup, as any write makes it.
DWORD AttributesToKeep(DWORD old)
{
    return (old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)) |
           FILE_ATTRIBUTE_ARCHIVE;
}

} // namespace

bool QueryFileFacts(const std::string& fileName, TFileFacts& facts)
{
    facts = TFileFacts();
    facts.resolvedName = fileName;
    // Attributes only: no share mode of another program stands in the way.
    const HANDLE file =
        CreateFileW(ToLongPath(fileName).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return IsMissingError(GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    std::wstring resolved;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    const bool found = known && FinalPath(file, resolved);
    CloseHandle(file);
    if (!known)
        return false;
    facts.exists = true;
    facts.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts.readOnlyError = facts.readOnly ? ERROR_FILE_READ_ONLY : 0;
    facts.keepInPlace = info.nNumberOfLinks > 1;
    if (found)
        facts.resolvedName = WideToUtf8(resolved);
    return true;
}

bool IsFolderRefusal(int32_t systemError) { return systemError == ERROR_ACCESS_DENIED; }

namespace {

// Makes the file at least `length` bytes long by writing zeros after its
// end, touching none of its bytes: only a write takes the room on the disk
// for certain (SetEndOfFile takes none for a sparse file). False, with the
// file as it was, when it cannot (a full disk). The file position is at the
// start again.
bool ReserveLength(HANDLE file, uint64_t length)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        return false;
    bool ok = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) != 0;
    static const char zeros[65536] = {};
    for (auto done = static_cast<uint64_t>(size.QuadPart); ok && done < length;) {
        const auto chunk = static_cast<DWORD>(std::min<uint64_t>(length - done, sizeof zeros));
        DWORD written = 0;
        ok = WriteFile(file, zeros, chunk, &written, nullptr) != 0 && written == chunk;
        done += written;
    }
    if (!ok && SetFilePointerEx(file, size, nullptr, FILE_BEGIN))
        SetEndOfFile(file);
    const LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && ok;
}

} // namespace

TFileWrite OverwriteFile(const std::string& fileName, std::string_view content)
{
    // Others may go on reading; a reader that lets nobody write (this
    // program's own) makes the open busy until it is done.
    const HANDLE file = CreateFileW(ToLongPath(fileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Outcome(GetLastError());
    bool ok = ReserveLength(file, content.size());
    for (size_t done = 0; ok && done < content.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 30));
        DWORD written = 0;
        ok = WriteFile(file, content.data() + done, chunk, &written, nullptr) != 0 && written == chunk;
        done += written;
    }
    ok = ok && SetEndOfFile(file) && FlushFileBuffers(file);
    CloseHandle(file);
    return ok ? TFileWrite::done : TFileWrite::failed;
}

TFileWrite ReplaceFileWith(const std::string& target, const std::string& replacement)
{
    const std::wstring to = ToLongPath(target);
    const std::wstring from = ToLongPath(replacement);
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (!IsMissingError(error))
            return Outcome(error);
        // A file made meanwhile by someone else is not overwritten unseen:
        // the next try replaces it as a file that is there.
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
            return TFileWrite::done;
        const DWORD moveError = GetLastError();
        return moveError == ERROR_ALREADY_EXISTS || moveError == ERROR_FILE_EXISTS ? TFileWrite::busy
                                                                                   : Outcome(moveError);
    }
    SetFileAttributesW(from.c_str(), AttributesToKeep(attributes));
    if (ReplaceIsTwoMoves())
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? TFileWrite::done
                   : Outcome(GetLastError());
    // ReplaceFileW keeps the old file's security, streams, creation time and
    // short name. Where they cannot be merged (a file system without them)
    // the content still counts.
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return TFileWrite::done;
    const DWORD error = GetLastError();
    // The old file was moved aside but the new one not into its place.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
        MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TFileWrite::done;
    return Outcome(error);
}

int64_t SecondsSinceWritten(const std::string& fileName)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ToLongPath(fileName).c_str(), GetFileExInfoStandard, &data))
        return -1;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
    };
    return (ticks(now) - ticks(data.ftLastWriteTime)) / 10000000; // 100 ns ticks
}
