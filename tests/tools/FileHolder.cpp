// A second process for the share-mode tests: holds a file open for writing,
// or tries to open one for writing.
//   quarix_file_holder hold <file>       open for writing (others may read and write),
//                                        create <file>.ready, wait for <file>.release
//   quarix_file_holder try-write <file>  exit 0 if the file opens for writing, else the error code
#include "platform/Unicode.h"
#include "platform/win/LongPath.h"
#include "platform/win/WinApi.h"

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const std::wstring mode = argv[1];
    const std::string file = WideToUtf8(argv[2]);
    const HANDLE handle = CreateFileW(ToLongPath(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    if (mode == L"hold") {
        const HANDLE ready = CreateFileW(ToLongPath(file + ".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(ready);
        for (int i = 0; i < 600 && GetFileAttributesW(ToLongPath(file + ".release").c_str()) == INVALID_FILE_ATTRIBUTES;
             ++i)
            Sleep(50);
    }
    CloseHandle(handle);
    return 0;
}
