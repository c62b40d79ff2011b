/*
 * Runs the GUI driver tool as a child process fed a script, and collects its exit code, standard
 * output and standard error. The constructor writes the script into a fresh temp folder, starts
 * the driver with that file as standard input and two more files as its output and error, and
 * starts a watcher thread. Finish waits for the driver while pumping this thread's messages, stops
 * the watcher, reads both files and deletes the folder. RunDriver does both for one script, and
 * the destructor calls Finish when a test has not.
 */
#include "DriverSession.h"

#include "platform/Unicode.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string_view>
#include <sstream>

namespace {

std::wstring ProgramFolder()
{
    std::wstring path(32768, L'\0');
    // GetModuleFileNameW returns the number of characters written, so the resize trims the string
    // to the path.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::string ReadFile(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    std::string result;
    // Carriage returns are dropped so Windows line ends read as a bare newline.
    for (char c : text)
        if (c != '\r')
            result += c;
    return result;
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition)
{
    // bInheritHandle TRUE lets the child inherit the handle; the share flags allow other opens for
    // reading and writing meanwhile.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A script that fails leaves a box of ours open, and this thread pumps
// inside the box's own loop: once the driver has ended, such boxes get OK.
BOOL CALLBACK AnswerBox(HWND window, LPARAM)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    // #32770 is the window class of standard dialog boxes. Only visible ones are answered, with
    // IDOK, as if OK had been pressed.
    if (IsWindowVisible(window) && std::wstring_view(name) == L"#32770")
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

DWORD WINAPI AnswerLeftBoxes(void* parameter)
{
    // session is watch_: the driver process, the finished event, and this test thread's id cast to
    // a handle, in that order.
    const auto* session = static_cast<const HANDLE*>(parameter);
    // Waits until the driver ends, then answers boxes left on the test thread for up to 20 rounds
    // of 100 ms. It stops early once Finish sets the finished event.
    WaitForSingleObject(session[0], INFINITE);
    for (int32_t round = 0; round < 20 && WaitForSingleObject(session[1], 100) == WAIT_TIMEOUT; ++round)
        EnumThreadWindows(static_cast<DWORD>(reinterpret_cast<uintptr_t>(session[2])), AnswerBox, 0);
    return 0;
}

} // namespace

TDriverSession::TDriverSession(const std::string& script)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    // Process id and tick count keep apart the folders of concurrent test processes and of
    // successive sessions.
    folder_ = std::wstring(temp) + L"quarix-driver-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(GetTickCount64()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    std::ofstream(std::wstring(folder_ + L"script.txt").c_str(), std::ios::binary) << script;

    // These handles close when the constructor returns; by then CreateProcessW has given the child
    // its own copies.
    const tk::TKernelHandle input(InheritableFile(folder_ + L"script.txt", GENERIC_READ, OPEN_EXISTING));
    const tk::TKernelHandle output(InheritableFile(folder_ + L"out.txt", GENERIC_WRITE, CREATE_ALWAYS));
    const tk::TKernelHandle errors(InheritableFile(folder_ + L"err.txt", GENERIC_WRITE, CREATE_ALWAYS));
    // The driver's place in the build tree, beside this program's.
    const std::wstring driver = ProgramFolder() + L"..\\..\\tools\\guidriver\\quarix_guidriver.exe";
    // The driver gets - as its argument and the script file as its standard input.
    std::wstring commandLine = L"\"" + driver + L"\" -";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = errors.get();
    PROCESS_INFORMATION started{};
    // Under load wine now and then refuses to start a process with an
    // internal error (1359) that a second try does not meet.
    bool begun = false;
    DWORD reason = 0;
    // Three attempts, 200 ms apart; reason keeps the last error for the failure message.
    for (int32_t attempt = 0; attempt < 3 && !begun; ++attempt) {
        if (attempt > 0)
            Sleep(200);
        begun = CreateProcessW(driver.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &started) != 0;
        reason = begun ? 0 : GetLastError();
    }
    if (!begun)
        ADD_FAILURE() << "the driver did not start: " << reason;
    // If the start failed, started stays zeroed and process_ holds null, so Finish returns its
    // default result at once.
    CloseHandle(started.hThread);
    process_.reset(started.hProcess);
    finished_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    watch_[0] = process_.get();
    watch_[1] = finished_.get();
    // The thread id travels in the handle array as a pointer-sized value, and AnswerLeftBoxes
    // casts it back.
    watch_[2] = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
    // watch_ is a member, so the array the watcher reads lives as long as the session that joins
    // it.
    watcher_.reset(CreateThread(nullptr, 0, AnswerLeftBoxes, watch_, 0, nullptr));
}

TDriverSession::~TDriverSession()
{
    if (process_)
        Finish();
}

TDriverResult TDriverSession::Finish()
{
    TDriverResult result;
    if (!process_)
        return result;
    const HANDLE process = process_.get();
    // Waits at most 60 s for the driver.
    const ULONGLONG deadline = GetTickCount64() + 60000;
    bool pumping = true;
    while (GetTickCount64() < deadline) {
        // While pumping, the wait also returns when messages arrive, and ProcessMessages
        // dispatches them so this thread's windows keep being served while the driver runs.
        const DWORD waited = pumping ? MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT)
                                     : WaitForSingleObject(process, 100);
        if (waited == WAIT_OBJECT_0)
            break;
        // After WM_QUIT (the error box's Abort) the messages are left alone.
        if (pumping && !tk::Application().ProcessMessages())
            pumping = false;
    }
    DWORD code = 0;
    // A driver still running after the deadline is ended with exit code 99 and the test fails.
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the driver did not end";
        TerminateProcess(process, 99);
    }
    GetExitCodeProcess(process, &code);
    // Setting the event ends the watcher's rounds. It is joined before process_ is reset because
    // it waits on the process handle held in watch_.
    SetEvent(finished_.get());
    WaitForSingleObject(watcher_.get(), INFINITE);
    watcher_.reset();
    process_.reset();
    result.exitCode = static_cast<int32_t>(code);
    // The files are read only after the driver has ended, when its output is complete.
    result.output = ReadFile(folder_ + L"out.txt");
    result.errors = ReadFile(folder_ + L"err.txt");
    // The files are deleted first, because RemoveDirectoryW removes only empty folders.
    for (const wchar_t* name : {L"script.txt", L"out.txt", L"err.txt"})
        DeleteFileW((folder_ + name).c_str());
    RemoveDirectoryW(folder_.c_str());
    return result;
}

// The temporary session is finished here, so its destructor then finds process_ empty and does
// nothing.
TDriverResult RunDriver(const std::string& script) { return TDriverSession(script).Finish(); }
