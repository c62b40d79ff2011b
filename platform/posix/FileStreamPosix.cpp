/*
 * Implements TFileStream on a POSIX file descriptor kept in Handle. The constructor turns the mode
 * bits into open flags, refuses anything but a regular file, and then switches the descriptor back
 * to blocking. Read, Write, Seek, SetSize and FlushToDisk map onto read, write, lseek, ftruncate
 * and fsync. On failure they raise stream exceptions carrying the file name and the strerror text.
 * OpenAgain returns a second read-only stream on the same file, and the destructor closes the
 * descriptor.
 */
#include "platform/FileStream.h"

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"

#include <cerrno>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Positions and sizes beyond 2 GiB, and the 64-bit inode numbers that stat
// reports, need the large-file interface in a 32-bit build too (the build
// defines _FILE_OFFSET_BITS=64).
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "the POSIX layer needs 64-bit file offsets");

struct TFileStream::Handle {
    int fd = -1;
};

namespace {

int OpenFlags(uint16_t mode)
{
    // fmCreate is tested first and as its whole bit pattern. Creating also truncates an existing
    // file.
    if ((mode & fmCreate) == fmCreate)
        return O_RDWR | O_CREAT | O_TRUNC;
    // The low two bits select the access; any other value, fmOpenRead included, opens for reading
    // only.
    switch (mode & 0x0003) {
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

std::string ErrnoText() { return SystemErrorMessage(errno); }

bool IsRegularFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : fileName_(fileName), handle_(std::make_unique<Handle>()), mode_(mode)
{
    const bool create = (mode & fmCreate) == fmCreate;
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever if
    // none comes; a file is then read blocking as usual.
    handle_->fd = ::open(fileName.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
    if (handle_->fd < 0) {
        // errno is saved before the message is built, since building it makes further calls.
        const int32_t error = errno;
        if (create)
            throw EFCreateError(Format(SFCreateErrorEx, {fileName, SystemErrorMessage(error)}), error);
        throw EFOpenError(Format(SFOpenErrorEx, {fileName, SystemErrorMessage(error)}), error);
    }
    // A directory, device or FIFO that opened is closed and refused; this exception carries no
    // system error code.
    if (!IsRegularFile(handle_->fd)) {
        ::close(handle_->fd);
        handle_->fd = -1;
        if (create)
            throw EFCreateError(Format(SFCreateErrorEx, {fileName, SNotRegularFile}));
        throw EFOpenError(Format(SFOpenErrorEx, {fileName, SNotRegularFile}));
    }
    ::fcntl(handle_->fd, F_SETFL, ::fcntl(handle_->fd, F_GETFL) & ~O_NONBLOCK);
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode, std::unique_ptr<Handle> handle)
    : fileName_(fileName), handle_(std::move(handle)), mode_(mode)
{
}

std::unique_ptr<TFileStream> TFileStream::OpenAgain() const
{
    // Opening the descriptor's own entry gives a new open file description
    // (a position of its own) of the same file, even after a rename.
    const std::string self = "/proc/self/fd/" + std::to_string(handle_->fd);
    auto handle = std::make_unique<Handle>();
    handle->fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle->fd < 0)
        throw EFOpenError(Format(SFOpenErrorEx, {fileName_, ErrnoText()}));
    return std::unique_ptr<TFileStream>(
        new TFileStream(fileName_, uint16_t(fmOpenRead | (mode_ & 0x00F0)), std::move(handle)));
}

TFileStream::~TFileStream()
{
    // A descriptor below zero means there is nothing to close.
    if (handle_ && handle_->fd >= 0)
        ::close(handle_->fd);
}

int32_t TFileStream::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    ssize_t n;
    do {
        n = ::read(handle_->fd, buffer, static_cast<size_t>(count));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        throw EReadError(Format(SReadErrorEx, {fileName_, ErrnoText()}));
    return static_cast<int32_t>(n);
}

int32_t TFileStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    ssize_t n;
    do {
        n = ::write(handle_->fd, buffer, static_cast<size_t>(count));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        throw EWriteError(Format(SWriteErrorEx, {fileName_, ErrnoText()}));
    return static_cast<int32_t>(n);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    // lseek accepts a position past the end, as Seek promises. A negative target such as -1 from
    // the beginning fails and raises EStreamError.
    const off_t position = ::lseek(handle_->fd, static_cast<off_t>(offset), whence);
    if (position < 0)
        throw EStreamError(Format(SSeekErrorEx, {fileName_, ErrnoText()}));
    return static_cast<int64_t>(position);
}

int64_t TFileStream::GetSize()
{
    // fstat leaves the position alone, unlike the three seeks of TStream::GetSize.
    struct stat info {};
    if (::fstat(handle_->fd, &info) != 0)
        throw EStreamError(Format(SSeekErrorEx, {fileName_, ErrnoText()}));
    return static_cast<int64_t>(info.st_size);
}

void TFileStream::SetSize(int64_t size)
{
    if (::ftruncate(handle_->fd, static_cast<off_t>(size)) != 0)
        throw EWriteError(Format(SWriteErrorEx, {fileName_, ErrnoText()}));
    // After shrinking, a position past the new end moves back to it; for example, position 100
    // with size 40 becomes 40. TMemoryStream behaves the same way.
    if (GetPosition() > size)
        Seek(size, TSeekOrigin::soBeginning);
}

void TFileStream::FlushToDisk()
{
    if (::fsync(handle_->fd) != 0)
        throw EWriteError(Format(SWriteErrorEx, {fileName_, ErrnoText()}));
}
