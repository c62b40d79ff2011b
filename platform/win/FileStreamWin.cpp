/*
 * Implements TFileStream over a Win32 handle kept in a private Handle, so the header needs no
 * Windows types. The constructor maps the fm* mode bits to access and share flags. It refuses
 * device names and anything that opens as other than a regular disk file, and throws a typed
 * exception carrying the system message. Read, Write, Seek and the size calls act directly on the
 * handle and throw on failure. OpenAgain gives a second, read-only handle on the same file, for
 * readers working in parallel.
 */
#include "platform/FileStream.h"

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/win/LongPath.h"
#include "platform/win/WinApi.h"

struct TFileStream::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
};

namespace {

// Only the share bits (0x00F0) of the mode count. An unknown value falls back to sharing read and
// write.
DWORD ShareFlags(uint16_t mode)
{
    switch (mode & 0x00F0) {
    case fmShareExclusive:
        return 0;
    case fmShareDenyWrite:
        return FILE_SHARE_READ;
    case fmShareDenyRead:
        return FILE_SHARE_WRITE;
    case fmShareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    case fmShareDenyWriteAllowDelete:
        return FILE_SHARE_READ | FILE_SHARE_DELETE;
    default:
        return FILE_SHARE_READ | FILE_SHARE_WRITE; // compatibility mode
    }
}

DWORD AccessFlags(uint16_t mode)
{
    // The low two bits choose the access. Any value other than write or read-write opens the file
    // for reading only.
    switch (mode & 0x0003) {
    case fmOpenWrite:
        return GENERIC_WRITE;
    case fmOpenReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

std::string LastErrorText() { return SystemErrorMessage(static_cast<int32_t>(GetLastError())); }

// A file on a disk, not a device, a pipe or a folder. A device opens at once
// (a serial port, the console), but a read of it may wait for ever. The
// standard information needs no access right: a handle only for writing
// has it too.
bool IsRegularFile(HANDLE file)
{
    // The && chain stops at the first failed test, so a pipe or a console is rejected before its
    // information is queried.
    FILE_STANDARD_INFO information{};
    return GetFileType(file) == FILE_TYPE_DISK &&
           GetFileInformationByHandleEx(file, FileStandardInfo, &information, sizeof(information)) &&
           !information.Directory;
}

[[noreturn]] void RaiseNotRegularFile(const std::string& fileName, bool create)
{
    if (create)
        throw EFCreateError(Format(SFCreateErrorEx, {fileName, SNotRegularFile}));
    throw EFOpenError(Format(SFOpenErrorEx, {fileName, SNotRegularFile}));
}

} // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : fileName_(fileName), handle_(std::make_unique<Handle>()), mode_(mode)
{
    const std::wstring path = ToLongPath(fileName);
    // fmCreate is tested as a whole bit pattern, so it counts only when all of its bits are set.
    const bool create = (mode & fmCreate) == fmCreate;
    // A device by name is not even opened: opening a port takes it from
    // the program that uses it.
    if (IsDevicePath(path))
        RaiseNotRegularFile(fileName, create);
    // Creating always asks for read and write access and truncates or makes the file. Opening
    // requires the file to exist already.
    handle_->file = CreateFileW(path.c_str(), create ? GENERIC_READ | GENERIC_WRITE : AccessFlags(mode),
                                ShareFlags(create ? uint16_t(mode & 0x00F0) : mode), nullptr,
                                create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_->file == INVALID_HANDLE_VALUE) {
        // The error is read at once, before any other call can change the thread's last error, and
        // it is kept in the exception.
        const auto error = static_cast<int32_t>(GetLastError());
        if (create)
            throw EFCreateError(Format(SFCreateErrorEx, {fileName, SystemErrorMessage(error)}), error);
        throw EFOpenError(Format(SFOpenErrorEx, {fileName, SystemErrorMessage(error)}), error);
    }
    // The handle is closed here because a constructor that throws never runs the destructor that
    // would otherwise close it.
    if (!IsRegularFile(handle_->file)) {
        CloseHandle(handle_->file);
        handle_->file = INVALID_HANDLE_VALUE;
        RaiseNotRegularFile(fileName, create);
    }
}

// Takes a handle that is already open. OpenAgain uses this, since it reopens through the handle
// and not through the name.
TFileStream::TFileStream(const std::string& fileName, uint16_t mode, std::unique_ptr<Handle> handle)
    : fileName_(fileName), handle_(std::move(handle)), mode_(mode)
{
}

std::unique_ptr<TFileStream> TFileStream::OpenAgain() const
{
    // ReOpenFile opens the file behind the handle, not the name: a file
    // renamed or replaced meanwhile is not read. A synchronous handle takes
    // one read at a time, so readers in parallel need handles of their own.
    const uint16_t mode = uint16_t(fmOpenRead | (mode_ & 0x00F0));
    // The new handle reads with the same share bits as the original, so it refuses other programs
    // just as the first one does.
    auto handle = std::make_unique<Handle>();
    handle->file = ReOpenFile(handle_->file, GENERIC_READ, ShareFlags(mode), 0);
    if (handle->file == INVALID_HANDLE_VALUE)
        throw EFOpenError(Format(SFOpenErrorEx, {fileName_, LastErrorText()}));
    return std::unique_ptr<TFileStream>(new TFileStream(fileName_, mode, std::move(handle)));
}

TFileStream::~TFileStream()
{
    if (handle_ && handle_->file != INVALID_HANDLE_VALUE)
        CloseHandle(handle_->file);
}

int32_t TFileStream::Read(void* buffer, int32_t count)
{
    // A count of zero or less returns 0 without any system call.
    if (count <= 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(handle_->file, buffer, static_cast<DWORD>(count), &read, nullptr))
        throw EReadError(Format(SReadErrorEx, {fileName_, LastErrorText()}));
    // Fewer bytes than asked for is not an error, and 0 means the end of the file has been
    // reached.
    return static_cast<int32_t>(read);
}

int32_t TFileStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    DWORD written = 0;
    if (!WriteFile(handle_->file, buffer, static_cast<DWORD>(count), &written, nullptr))
        throw EWriteError(Format(SWriteErrorEx, {fileName_, LastErrorText()}));
    return static_cast<int32_t>(written);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    const DWORD method = origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                         : origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                            : FILE_END;
    // The returned value is the new absolute position reported by SetFilePointerEx.
    if (!SetFilePointerEx(handle_->file, distance, &position, method))
        throw EStreamError(Format(SSeekErrorEx, {fileName_, LastErrorText()}));
    return position.QuadPart;
}

int64_t TFileStream::GetSize()
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_->file, &size))
        throw EStreamError(Format(SSeekErrorEx, {fileName_, LastErrorText()}));
    return size.QuadPart;
}

void TFileStream::SetSize(int64_t size)
{
    // SetEndOfFile cuts or extends the file at the file pointer. The pointer is therefore moved to
    // `size` first and then restored, clamped to the new end: at position 900 with size 500, it
    // ends at 500.
    const int64_t position = GetPosition();
    Seek(size, TSeekOrigin::soBeginning);
    if (!SetEndOfFile(handle_->file))
        throw EWriteError(Format(SWriteErrorEx, {fileName_, LastErrorText()}));
    Seek(std::min(position, size), TSeekOrigin::soBeginning);
}

void TFileStream::FlushToDisk()
{
    // Pushes the system's buffered data for the file out to the device, and throws EWriteError on
    // failure.
    if (!FlushFileBuffers(handle_->file))
        throw EWriteError(Format(SWriteErrorEx, {fileName_, LastErrorText()}));
}
