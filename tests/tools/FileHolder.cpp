// A second process for the share-mode tests: holds a file open for writing,
// or tries to open one for writing.
//   quarix_file_holder hold <file>       open for writing (others may read and write),
//                                        create <file>.ready, wait for <file>.release
//   quarix_file_holder try-write <file>  exit 0 if the file opens for writing, else the error code
//   quarix_file_holder scan <file> <ms>  open for reading as a virus scanner does (others may
//                                        read and write, not delete or replace), create
//                                        <file>.ready, close after <ms> or once <file>.release is there
#include "platform/Unicode.h"
#include "platform/win/LongPath.h"
#include "platform/win/WinApi.h"

#include <cstdint>
#include <string>

namespace {

bool Exists(const std::string& file) { return GetFileAttributesW(ToLongPath(file).c_str()) != INVALID_FILE_ATTRIBUTES; }

void SignalReady(const std::string& file)
{
    CloseHandle(CreateFileW(ToLongPath(file + ".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Holds the file (already open) for `steps` steps of 50 ms or until <file>.release is there.
void HoldUntilReleased(const std::string& file, int32_t steps)
{
    for (int32_t i = 0; i < steps && !Exists(file + ".release"); ++i)
        Sleep(50);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc >= 2 ? argv[1] : L"";
    if (argc != (mode == L"scan" ? 4 : 3))
        return 2;
    const std::string file = WideToUtf8(argv[2]);
    if (mode == L"scan") {
        const HANDLE reading = CreateFileW(ToLongPath(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (reading == INVALID_HANDLE_VALUE)
            return static_cast<int>(GetLastError());
        SignalReady(file);
        HoldUntilReleased(file, std::stoi(argv[3]) / 50);
        CloseHandle(reading);
        return 0;
    }
    const HANDLE handle = CreateFileW(ToLongPath(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    if (mode == L"hold") {
        SignalReady(file);
        HoldUntilReleased(file, 600);
    }
    CloseHandle(handle);
    return 0;
}
