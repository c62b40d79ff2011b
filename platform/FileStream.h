// Streams over files, with the open and share modes the program relies on.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <string>

// Open modes: one access mode or'ed with one share mode. Share modes take
// effect on Windows; other systems have no mandatory share modes.
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareExclusive = 0x0010; // nobody else may open the file
inline constexpr uint16_t fmShareDenyWrite = 0x0020; // others may read, not write
inline constexpr uint16_t fmShareDenyRead = 0x0030; // others may write, not read
inline constexpr uint16_t fmShareDenyNone = 0x0040; // others may do anything
// Others may read, rename and delete, not write: a reader that lets another
// writer put a new file in this one's place (the open stream keeps reading
// the old one).
inline constexpr uint16_t fmShareDenyWriteAllowDelete = 0x0050;
inline constexpr uint16_t fmCreate = 0xFF00; // create or truncate, read and write

class TFileStream : public TStream {
public:
    // Opens `fileName` (UTF-8); raises EFOpenError (EFCreateError with fmCreate)
    // with the system's reason when it cannot, and with SNotRegularFile when
    // the name is a device, a pipe or a folder: reading one may never end.
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override;
    void SetSize(int64_t size) override;
    // Puts what was written on the disk itself, past the system's caches;
    // raises EWriteError when it cannot.
    void FlushToDisk();

    // A second stream over the file this one has open (not whatever the name
    // names by now), for reading, with the same share mode and a position of
    // its own; raises EFOpenError when the system refuses it (on Windows,
    // under an exclusive share mode).
    std::unique_ptr<TFileStream> OpenAgain() const;

    const std::string& FileName() const { return fileName_; }

private:
    struct Handle;
    TFileStream(const std::string& fileName, uint16_t mode, std::unique_ptr<Handle> handle);
    std::string fileName_;
    std::unique_ptr<Handle> handle_;
    uint16_t mode_;
};

// Message texts of the file stream's errors.
inline constexpr const char* SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr const char* SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr const char* SReadErrorEx = "Cannot read file \"%s\". %s";
inline constexpr const char* SWriteErrorEx = "Cannot write file \"%s\". %s";
inline constexpr const char* SSeekErrorEx = "Cannot seek in file \"%s\". %s";
// The reason when the name is no file on a disk.
inline constexpr const char* SNotRegularFile = "It is not a regular file.";
