// Stands in for the browser that the shell starts for a web address: writes
// the show command it was started with and its argument to a file beside
// itself (its own name + ".txt"), one "show=N flags=F url=U" line a start.
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"

#include <cstdint>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    std::wstring own(32768, L'\0');
    own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
    const std::string line = "show=" + std::to_string(startup.wShowWindow) +
                             " flags=" + std::to_string(startup.dwFlags & STARTF_USESHOWWINDOW) +
                             " url=" + (argc > 1 ? WideToUtf8(argv[1]) : std::string()) + "\n";
    const HANDLE file = CreateFileW((own + L".txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
