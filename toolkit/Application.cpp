#include "toolkit/Application.h"

#include "platform/Unicode.h"
#include "platform/win/WinApi.h"
#include "toolkit/ExceptionText.h"
#include "toolkit/Form.h"
#include "toolkit/SystemFunctions.h"

#include <commctrl.h>
#include <objbase.h>

namespace tk {

namespace {

// Lets Tab, the arrow keys and Alt+letter work in the form the message is for.
void Dispatch(MSG& message)
{
    const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// The error box is a message box with OK and Cancel; this hook makes its
// Cancel button an Abort button (caption and id), so that only that button
// answers IDABORT, while Escape and the close button, which answer IDCANCEL,
// go on like OK.
thread_local HHOOK abortCaptionHook = nullptr;

LRESULT CALLBACK CaptionAbortButton(int32_t code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (std::wstring_view(className) == L"#32770") {
            if (const HWND cancel = GetDlgItem(box, IDCANCEL)) {
                SetWindowTextW(cancel, L"&Abort");
                SetWindowLongPtrW(cancel, GWLP_ID, IDABORT);
            }
        }
    }
    return CallNextHookEx(abortCaptionHook, code, wParam, lParam);
}

// The window message boxes belong to: the active form, else the main form.
HWND BoxOwner()
{
    if (const HWND active = GetActiveWindow())
        return active;
    const TForm* main = Application().MainForm();
    return main ? main->Handle() : nullptr;
}

} // namespace

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::EnableHighDpi()
{
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (const auto set = SystemFunction<SetContext>("SetProcessDpiAwarenessContext")) {
        // Fails harmlessly when the manifest has declared it already.
        if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) || set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
            return;
    }
    if (const auto aware = SystemFunction<BOOL(WINAPI*)()>("SetProcessDPIAware"))
        aware();
}

void TApplication::Initialize()
{
    // ShellExecute and the file dialog host shell extensions that need COM
    // in a single-threaded apartment; OLE1's DDE is of no use to them.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    TForm* adopted = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_)
        mainForm_ = adopted;
    if (adopted->OnCreate)
        Guard(adopted->OnCreate);
}

int32_t TApplication::Run()
{
    if (!terminated_ && mainForm_ && mainForm_->Handle())
        mainForm_->Show();
    MSG message;
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return exitCode_;
}

bool TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int32_t>(message.wParam));
            return false;
        }
        Dispatch(message);
    }
    return true;
}

bool TApplication::WaitAndDispatch()
{
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        PostQuitMessage(static_cast<int32_t>(message.wParam));
        return false;
    }
    Dispatch(message);
    return true;
}

void TApplication::HandleException(std::exception_ptr error) noexcept
{
    try {
        const std::wstring text = Utf8ToWide(ExceptionText(error));
        const std::wstring title = Utf8ToWide(Title());
        abortCaptionHook = SetWindowsHookExW(WH_CBT, CaptionAbortButton, nullptr, GetCurrentThreadId());
        const int32_t answer = MessageBoxW(BoxOwner(), text.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONERROR);
        if (abortCaptionHook)
            UnhookWindowsHookEx(abortCaptionHook);
        abortCaptionHook = nullptr;
        if (answer == IDABORT) {
            exitCode_ = 1;
            Terminate();
        }
    } catch (...) {
        // Out of memory while reporting: nothing better is left than to go on.
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    PostQuitMessage(exitCode_);
}

const std::string& TApplication::Title() const
{
    if (title_.empty()) {
        std::wstring path(32768, L'\0');
        path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
        std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
        if (const size_t dot = name.find_last_of(L'.'); dot != std::wstring::npos && dot > 0)
            name.resize(dot);
        title_ = WideToUtf8(name);
    }
    return title_;
}

void ShowMessage(const std::string& text)
{
    const std::wstring wideText = Utf8ToWide(text);
    const std::wstring title = Utf8ToWide(Application().Title());
    MessageBoxW(BoxOwner(), wideText.c_str(), title.c_str(), MB_OK);
}

} // namespace tk
