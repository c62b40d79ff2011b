/*
 * Answers questions about the running process and its user through the Windows API: its arguments,
 * its folder, environment values, the locale's decimal separator, the tick clock and the usable
 * processors. Text is converted between UTF-16 and UTF-8 at the edge of each function. Most
 * functions return an empty or neutral value when a call fails instead of throwing.
 */
#include "platform/Environment.h"

#include "platform/Unicode.h"
#include "platform/win/WinApi.h"

#include <shellapi.h>
#include <vector>

std::vector<std::string> CommandLineArguments()
{
    int count = 0;
    // CommandLineToArgvW splits the line by the Windows quoting rules. The array it allocates is
    // freed with LocalFree only after every entry has been converted. A null result means nothing
    // was allocated, so the early return needs no LocalFree.
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (list == nullptr)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(WideToUtf8(list[i]));
    LocalFree(list);
    return arguments;
}

std::string ExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the name was cut off. The buffer then doubles
        // (260, 520, 1040, and so on) until the whole path fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // The folder keeps its trailing separator: "C:\App\q.exe" gives "C:\App\". A path with no
    // separator gives an empty string.
    const size_t cut = path.find_last_of(L"\\/");
    return WideToUtf8(cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1));
}

std::string GetEnvironmentText(const std::string& name)
{
    const std::wstring wideName = Utf8ToWide(name);
    // Asked with no buffer, the call returns the size needed, including the terminator. Zero means
    // there is no such variable.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return std::string();
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // The second call returns the length without the terminator. If the value grew between the two
    // calls, the call returns a size instead, and the result is then an empty string.
    value.resize(length < size ? length : 0);
    return WideToUtf8(value);
}

std::string UserDecimalSeparator()
{
    wchar_t separator[8] = {};
    // The returned count includes the terminator, so a result of 1 or less means there is no
    // usable text and "." is used.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1)
        return ".";
    return WideToUtf8(separator);
}

uint64_t TickCount64() { return GetTickCount64(); }

int32_t UsableProcessorCount()
{
    // The mask of the process's processor group (64 processors at most, 32
    // in the 32-bit build).
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return 1;
    int32_t count = 0;
    // Each step clears the lowest set bit, so the loop runs once per processor in the mask: 0b1011
    // gives 3.
    for (; process != 0; process &= process - 1)
        ++count;
    return count > 0 ? count : 1;
}
