// Drives the windows of another process as a user would, for the GUI tests:
// finds windows and controls, reads and sets texts, clicks, picks list
// entries, answers message boxes, uses the clipboard. See README.md.
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long a window is waited for; --timeout changes it.
double timeoutSeconds = 10.0;

class TDriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void WriteUtf8(HANDLE stream, const std::string& text)
{
    DWORD written = 0;
    WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void PrintLine(const std::string& line) { WriteUtf8(GetStdHandle(STD_OUTPUT_HANDLE), line + "\n"); }

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// The text of a window of any process (WM_GETTEXT crosses processes).
std::string TextOf(HWND window)
{
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return WideToUtf8(text);
}

std::string WithoutAmpersands(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        windows.push_back(window);
    return windows;
}

std::set<HWND> VisibleWindowsOf(DWORD process)
{
    std::set<HWND> windows;
    for (HWND window : TopLevelWindows())
        if (IsWindowVisible(window) && ProcessOf(window) == process)
            windows.insert(window);
    return windows;
}

// A top-level window's title, read without a message, so that a hung
// window of some other program cannot stall the search.
std::string TitleOf(HWND window)
{
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    return WideToUtf8(title);
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A window pattern: "TITLE" is a visible top-level window whose title starts
// with TITLE; "box:TITLE" is a visible dialog (#32770) of the process that
// owns such a window, other than that window.
HWND FindNow(const std::string& pattern)
{
    const bool box = StartsWith(pattern, "box:");
    const std::string title = box ? pattern.substr(4) : pattern;
    // A box may belong to a window that is not shown yet (an error while
    // the window is being created).
    HWND owner = nullptr;
    for (HWND window : TopLevelWindows())
        if ((box || IsWindowVisible(window)) && StartsWith(TitleOf(window), title) &&
            !(box && ClassOf(window) == L"#32770")) {
            owner = window;
            break;
        }
    if (!owner || !box)
        return owner;
    const DWORD process = ProcessOf(owner);
    for (HWND window : TopLevelWindows())
        if (window != owner && IsWindowVisible(window) && ProcessOf(window) == process && ClassOf(window) == L"#32770")
            return window;
    return nullptr;
}

template <class Found>
bool WaitFor(Found found)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!found()) {
        if (Clock::now() >= deadline)
            return false;
        Sleep(50);
    }
    return true;
}

HWND FindWindowSpec(const std::string& pattern)
{
    HWND window = nullptr;
    if (!WaitFor([&] { return (window = FindNow(pattern)) != nullptr; }))
        throw TDriverError("no window " + pattern);
    return window;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A control pattern: the class and "N" (the N-th child of that class, from 1,
// in creation order), "#N" (control id N) or a caption ("=" forces a caption;
// "&" marks are ignored when comparing).
HWND FindControlNow(HWND parent, const std::string& className, const std::string& selector)
{
    if (!parent)
        return nullptr;
    const std::wstring wideClass = Utf8ToWide(className);
    const bool byIndex = IsNumber(selector);
    const bool byId = selector.size() > 1 && selector[0] == '#' && IsNumber(selector.substr(1));
    const std::string caption = !selector.empty() && selector[0] == '=' ? selector.substr(1) : selector;
    int32_t seen = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (_wcsicmp(ClassOf(child).c_str(), wideClass.c_str()) != 0)
            continue;
        if (byIndex && ++seen == std::stoi(selector))
            return child;
        if (byId && GetDlgCtrlID(child) == std::stoi(selector.substr(1)))
            return child;
        if (!byIndex && !byId && WithoutAmpersands(TextOf(child)) == WithoutAmpersands(caption))
            return child;
    }
    return nullptr;
}

HWND FindControl(const std::string& pattern, const std::string& className, const std::string& selector)
{
    HWND control = nullptr;
    if (!WaitFor([&] { return (control = FindControlNow(FindNow(pattern), className, selector)) != nullptr; }))
        throw TDriverError("no control " + className + " " + selector + " in " + pattern);
    return control;
}

// Sends a message that may run a handler, in a thread of its own, and
// returns when the handler is done or when it has opened a window of its
// own (a message box, a dialog, a modal form), which would block a plain send.
void Deliver(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DWORD process = ProcessOf(target);
    const std::set<HWND> before = VisibleWindowsOf(process);
    // Shared with the sender, which may outlive this call.
    const auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread sender([=] {
        SendMessageW(target, message, wParam, lParam);
        *done = true;
    });
    const bool answered = WaitFor([&] {
        if (*done)
            return true;
        const std::set<HWND> now = VisibleWindowsOf(process);
        return std::any_of(now.begin(), now.end(), [&](HWND window) { return !before.count(window); });
    });
    if (*done)
        sender.join();
    else
        sender.detach(); // still inside a modal loop of the target; it ends with this process
    if (!answered)
        throw TDriverError("no answer from the window");
}

int32_t ButtonId(const std::string& name)
{
    static const std::map<std::string, int32_t> ids = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"ABORT", IDABORT},
                                                       {"RETRY", IDRETRY}, {"IGNORE", IDIGNORE}, {"YES", IDYES},
                                                       {"NO", IDNO},       {"CLOSE", IDCLOSE}};
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(toupper(c)); });
    const auto found = ids.find(upper);
    if (found != ids.end())
        return found->second;
    return IsNumber(name) ? std::stoi(name) : -1;
}

std::string RectText(const RECT& r)
{
    std::ostringstream text;
    text << r.left << ' ' << r.top << ' ' << (r.right - r.left) << ' ' << (r.bottom - r.top);
    return text.str();
}

void SetClipboard(const std::string& text)
{
    const std::wstring wide = Utf8ToWide(text);
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        throw TDriverError("out of memory");
    memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    if (!WaitFor([] { return OpenClipboard(nullptr) != 0; })) {
        GlobalFree(memory);
        throw TDriverError("clipboard busy");
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, memory))
        GlobalFree(memory);
    CloseClipboard();
}

std::string GetClipboard()
{
    if (!WaitFor([] { return OpenClipboard(nullptr) != 0; }))
        throw TDriverError("clipboard busy");
    std::string result;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            result = WideToUtf8(std::wstring(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t))));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return result;
}

// Waits for the process to end and prints its exit code.
void WaitForProcess(DWORD processId)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        throw TDriverError("no process " + std::to_string(processId));
    const DWORD waited = WaitForSingleObject(process, static_cast<DWORD>(timeoutSeconds * 1000));
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    if (waited != WAIT_OBJECT_0)
        throw TDriverError("process " + std::to_string(processId) + " still runs");
    PrintLine(std::to_string(code));
}

// The virtual key of a key name a test uses.
WPARAM VirtualKey(const std::string& name)
{
    static const std::map<std::string, WPARAM> keys = {{"Escape", VK_ESCAPE}, {"Return", VK_RETURN}, {"Tab", VK_TAB}};
    const auto found = keys.find(name);
    if (found == keys.end())
        throw TDriverError("unknown key " + name);
    return found->second;
}

// A key press as the keyboard makes it: down and up, to the window that has
// the focus in the window's thread (the window itself when none has).
void PressKey(HWND window, WPARAM key)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const HWND target = GetGUIThreadInfo(thread, &info) && info.hwndFocus ? info.hwndFocus : window;
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
}

// The system command of a title-bar button or the system menu.
WPARAM SystemCommand(const std::string& name)
{
    static const std::map<std::string, WPARAM> commands = {
        {"close", SC_CLOSE}, {"minimize", SC_MINIMIZE}, {"restore", SC_RESTORE}};
    const auto found = commands.find(name);
    if (found == commands.end())
        throw TDriverError("unknown system command " + name);
    return found->second;
}

using TArgs = std::vector<std::string>;

struct TCommand {
    size_t arguments; // the number of arguments after the command's name
    std::function<void(const TArgs&)> run;
};

// clang-format off
const std::map<std::string, TCommand>& Commands()
{
    static const std::map<std::string, TCommand> commands = {
        {"find", {1, [](const TArgs& a) { PrintLine(std::to_string(reinterpret_cast<uintptr_t>(FindWindowSpec(a[0])))); }}},
        {"title", {1, [](const TArgs& a) { PrintLine(TitleOf(FindWindowSpec(a[0]))); }}},
        {"waitgone", {1, [](const TArgs& a) {
             if (!WaitFor([&] { return FindNow(a[0]) == nullptr; }))
                 throw TDriverError("window " + a[0] + " stays");
         }}},
        {"text", {3, [](const TArgs& a) { PrintLine(TextOf(FindControl(a[0], a[1], a[2]))); }}},
        {"settext", {4, [](const TArgs& a) {
             const std::wstring text = Utf8ToWide(a[3]);
             DWORD_PTR result = 0;
             SendMessageTimeoutW(FindControl(a[0], a[1], a[2]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                 SMTO_ABORTIFHUNG, 5000, &result);
         }}},
        {"click", {3, [](const TArgs& a) { Deliver(FindControl(a[0], a[1], a[2]), BM_CLICK, 0, 0); }}},
        {"select", {4, [](const TArgs& a) {
             // What a user's pick does: the selection, then the notification
             // that CB_SETCURSEL alone does not send.
             const HWND combo = FindControl(a[0], a[1], a[2]);
             SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(std::stoi(a[3])), 0);
             Deliver(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
         }}},
        {"index", {3, [](const TArgs& a) {
             PrintLine(std::to_string(static_cast<int32_t>(SendMessageW(FindControl(a[0], a[1], a[2]), CB_GETCURSEL, 0, 0))));
         }}},
        {"count", {3, [](const TArgs& a) {
             PrintLine(std::to_string(static_cast<int32_t>(SendMessageW(FindControl(a[0], a[1], a[2]), CB_GETCOUNT, 0, 0))));
         }}},
        {"enabled", {3, [](const TArgs& a) { PrintLine(IsWindowEnabled(FindControl(a[0], a[1], a[2])) ? "1" : "0"); }}},
        {"rect", {3, [](const TArgs& a) {
             const HWND control = FindControl(a[0], a[1], a[2]);
             RECT r{};
             GetWindowRect(control, &r);
             MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
             PrintLine(RectText(r));
         }}},
        {"pos", {1, [](const TArgs& a) {
             RECT r{};
             GetWindowRect(FindWindowSpec(a[0]), &r);
             PrintLine(RectText(r));
         }}},
        {"client", {1, [](const TArgs& a) {
             RECT r{};
             GetClientRect(FindWindowSpec(a[0]), &r);
             PrintLine(std::to_string(r.right) + " " + std::to_string(r.bottom));
         }}},
        {"msgtext", {1, [](const TArgs& a) { PrintLine(TextOf(FindControl(a[0], "Static", "#65535"))); }}},
        {"press", {2, [](const TArgs& a) {
             // By its id (OK, CANCEL, ABORT ... or a number), else by its caption.
             const int32_t id = ButtonId(a[1]);
             const std::string byId = id >= 0 ? std::string("#").append(std::to_string(id)) : std::string();
             const std::string byCaption = std::string("=").append(a[1]);
             HWND button = nullptr;
             const bool found = WaitFor([&] {
                 const HWND box = FindNow(a[0]);
                 if (!byId.empty())
                     button = FindControlNow(box, "Button", byId);
                 if (!button)
                     button = FindControlNow(box, "Button", byCaption);
                 return button != nullptr;
             });
             if (!found)
                 throw TDriverError("no button " + a[1] + " in " + a[0]);
             Deliver(button, BM_CLICK, 0, 0);
         }}},
        {"style", {3, [](const TArgs& a) {
             char text[16];
             std::snprintf(text, sizeof text, "%08lx",
                           static_cast<unsigned long>(GetWindowLongPtrW(FindControl(a[0], a[1], a[2]), GWL_STYLE) &
                                                      0xFFFFFFFF));
             PrintLine(text);
         }}},
        {"key", {2, [](const TArgs& a) { PressKey(FindWindowSpec(a[0]), VirtualKey(a[1])); }}},
        {"syscommand", {2, [](const TArgs& a) {
             PostMessageW(FindWindowSpec(a[0]), WM_SYSCOMMAND, SystemCommand(a[1]), 0);
         }}},
        {"endsession", {1, [](const TArgs& a) {
             // What the system sends at log-off: the question, then the end.
             const HWND window = FindWindowSpec(a[0]);
             DWORD_PTR agreed = 0;
             SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed);
             PrintLine(agreed ? "1" : "0");
             Deliver(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
         }}},
        {"clipowner", {0, [](const TArgs&) {
             const HWND owner = GetClipboardOwner();
             PrintLine(owner ? TitleOf(owner) : std::string());
         }}},
        {"setclip", {1, [](const TArgs& a) { SetClipboard(a[0]); }}},
        {"getclip", {0, [](const TArgs&) { PrintLine(GetClipboard()); }}},
        {"close", {1, [](const TArgs& a) { PostMessageW(FindWindowSpec(a[0]), WM_CLOSE, 0, 0); }}},
        {"closewait", {1, [](const TArgs& a) {
             const HWND window = FindWindowSpec(a[0]);
             const DWORD process = ProcessOf(window);
             PostMessageW(window, WM_CLOSE, 0, 0);
             WaitForProcess(process);
         }}},
        {"pid", {1, [](const TArgs& a) { PrintLine(std::to_string(ProcessOf(FindWindowSpec(a[0])))); }}},
        {"waitpid", {1, [](const TArgs& a) { WaitForProcess(static_cast<DWORD>(std::stoul(a[0]))); }}},
        {"sleep", {1, [](const TArgs& a) { Sleep(static_cast<DWORD>(std::stod(a[0]) * 1000)); }}},
        {"timeout", {1, [](const TArgs& a) { timeoutSeconds = std::stod(a[0]); }}},
    };
    return commands;
}
// clang-format on

void Execute(const TArgs& words)
{
    if (words.empty())
        return;
    const auto found = Commands().find(words[0]);
    if (found == Commands().end())
        throw TDriverError("unknown command " + words[0]);
    if (words.size() - 1 != found->second.arguments)
        throw TDriverError(words[0] + " takes " + std::to_string(found->second.arguments) + " arguments");
    found->second.run(TArgs(words.begin() + 1, words.end()));
}

// One script line as words: blanks separate words, "..." quotes a part of
// a word (blanks included), "" inside quotes is one quote character; a line
// starting with # is a comment.
TArgs SplitLine(const std::string& line)
{
    TArgs words;
    size_t i = 0;
    const auto isBlank = [&](size_t k) { return line[k] == ' ' || line[k] == '\t' || line[k] == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && isBlank(i))
            ++i;
        if (i >= line.size() || (words.empty() && line[i] == '#'))
            break;
        std::string word;
        bool quoted = false;
        for (; i < line.size() && (quoted || !isBlank(i)); ++i) {
            if (line[i] != '"')
                word += line[i];
            else if (quoted && i + 1 < line.size() && line[i + 1] == '"')
                word += line[++i];
            else
                quoted = !quoted;
        }
        words.push_back(word);
    }
    return words;
}

std::string ReadAllInput()
{
    std::string input;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &got, nullptr) && got > 0)
        input.append(buffer, got);
    return input;
}

int32_t RunScript()
{
    std::istringstream lines(ReadAllInput());
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        try {
            Execute(SplitLine(line));
        } catch (const std::exception& e) {
            WriteUtf8(GetStdHandle(STD_ERROR_HANDLE), "line " + std::to_string(number) + ": " + e.what() + "\n");
            return 1;
        }
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    TArgs words;
    for (int32_t i = 1; i < argc; ++i)
        words.push_back(WideToUtf8(argv[i]));
    if (words.size() >= 2 && words[0] == "--timeout") {
        timeoutSeconds = std::stod(words[1]);
        words.erase(words.begin(), words.begin() + 2);
    }
    if (words.empty()) {
        WriteUtf8(GetStdHandle(STD_ERROR_HANDLE), "usage: quarix_guidriver [--timeout S] COMMAND ARGS... | -\n");
        return 2;
    }
    if (words.size() == 1 && words[0] == "-")
        return RunScript();
    try {
        Execute(words);
        return 0;
    } catch (const std::exception& e) {
        WriteUtf8(GetStdHandle(STD_ERROR_HANDLE), std::string(e.what()) + "\n");
        return 1;
    }
}
