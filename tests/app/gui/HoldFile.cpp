// Holds a file open for reading and writing until a stop file appears, so
// the program's opens of that file fail the way they do while another
// program works on it: others may read and write it too, or with
// "exclusive" nobody else may open it; with "reader" it is only read, and
// others may read it but neither write, replace nor delete it. Prints "held"
// once the file is open.
#include "platform/win/WinApi.h"

#include <cstdint>
#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc == 4 ? argv[3] : L"";
    const bool exclusive = mode == L"exclusive";
    const bool reader = mode == L"reader";
    if (argc != 3 && !exclusive && !reader) {
        std::fputs("usage: quarix_holdfile FILE STOPFILE [exclusive|reader]\n", stderr);
        return 2;
    }
    const DWORD share = exclusive ? 0 : reader ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    const DWORD access = reader ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    HANDLE file = CreateFileW(argv[1], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
