/*
 * Starts the helper that holds a file open, waits for the file it creates as its ready sign, and
 * collects its exit code. A test calls StartHolder, then WaitForFile, then WaitForExit, which
 * closes the handle StartHolder returned.
 */
#include "HolderProcess.h"

#ifdef _WIN32
#include "platform/FileSystem.h"
#include "platform/Unicode.h"

#include <cstdint>

namespace {

std::wstring HolderProgram()
{
    // 32768 wide characters covers the longest extended-length path, so the module name is not
    // cut.
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    std::wstring path(self, n);
    // Keeps everything up to and including the last backslash, so the holder is looked for beside
    // the test executable.
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"quarix_file_holder.exe";
}

} // namespace

// Under load wine now and then refuses to start a process with an internal
// error that a second try does not meet.
HANDLE StartHolder(const std::wstring& mode, const std::string& file, const std::wstring& more)
{
    std::wstring command = L"\"" + HolderProgram() + L"\" " + mode + L" \"" + Utf8ToWide(file) + L"\"";
    if (!more.empty())
        command += L" " + more;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        // Each retry waits 200 ms first; three failed attempts give null.
        if (attempt > 0)
            Sleep(200);
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            // Only the process handle is handed back, so the thread handle is closed at once.
            CloseHandle(process.hThread);
            return process.hProcess;
        }
    }
    return nullptr;
}

bool WaitForFile(const std::string& file)
{
    // 400 polls of 25 ms give the 10 s limit.
    for (int32_t i = 0; i < 400 && !FileExists(file); ++i)
        Sleep(25);
    return FileExists(file);
}

DWORD WaitForExit(HANDLE process)
{
    WaitForSingleObject(process, 30000);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code;
}
#endif
