/*
 * Writes the test file past 4 GiB: the head at offset 0 and the tail at kLargeFileTailOffset, with
 * the range between left unwritten. On Windows the file is opened and marked sparse through Win32
 * calls. Elsewhere a TFileStream seeks past the end and writes the tail there.
 */
#include "LargeFile.h"

#ifdef _WIN32
#include "platform/win/LongPath.h"
#include "platform/win/WinApi.h"

#include <winioctl.h>

#include <stdexcept>

void WriteSparseLargeFile(const std::string& file)
{
    const HANDLE handle = CreateFileW(ToLongPath(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + file);
    // Without the sparse flag NTFS would write 4 GiB of zeros.
    DWORD unused = 0;
    // If the flag is refused, the writes below still succeed; only the gap is then filled on disk.
    DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
    DWORD written = 0;
    bool ok = WriteFile(handle, kLargeFileHead.data(), static_cast<DWORD>(kLargeFileHead.size()), &written, nullptr);
    LARGE_INTEGER offset;
    offset.QuadPart = kLargeFileTailOffset;
    // Each step runs only when the ones before it succeeded. The handle is closed before any
    // exception is thrown.
    ok = ok && SetFilePointerEx(handle, offset, nullptr, FILE_BEGIN);
    ok = ok && WriteFile(handle, kLargeFileTail.data(), static_cast<DWORD>(kLargeFileTail.size()), &written, nullptr);
    CloseHandle(handle);
    if (!ok)
        throw std::runtime_error("cannot write " + file);
}
#else
#include "platform/FileStream.h"

void WriteSparseLargeFile(const std::string& file)
{
    TFileStream out(file, fmCreate);
    out.WriteBuffer(kLargeFileHead.data(), static_cast<int32_t>(kLargeFileHead.size()));
    // Seeking past the end and then writing leaves the gap reading as zeros, the same contents as
    // the Windows file.
    out.Seek(kLargeFileTailOffset, TSeekOrigin::soBeginning);
    out.WriteBuffer(kLargeFileTail.data(), static_cast<int32_t>(kLargeFileTail.size()));
}
#endif
