// Holds a file open for reading and writing (others may read and write
// too) until a stop file appears, so the program's exclusive opens of that
// file fail the way they do while another program works on it. Prints
// "held" once the file is open.
#include "platform/win/WinApi.h"

#include <cstdint>
#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: quarix_holdfile FILE STOPFILE\n", stderr);
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fputs("cannot open the file\n", stderr);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    for (int32_t waited = 0; waited < 1200 && GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES; ++waited)
        Sleep(100);
    CloseHandle(file);
    return 0;
}
