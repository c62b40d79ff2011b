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

// The error box is a message box with OK and Cancel; a hook makes its Cancel
// button an Abort button (caption and id), so that only that button answers
// IDABORT, while Escape and the close button, which answer IDCANCEL, go on
// like OK. Boxes nest (an error while another error box is up: a failing
// session end, a timer), so every box has a hook of its own, set before the
// box and removed when it ends; each relabels one dialog, the first one
// activated after it was set that no other hook has relabelled: its box.
// A hook that outlived its box would turn the Cancel of every later dialog
// (the file dialog's) into an Abort that does nothing.
class TAbortButtonHook {
public:
    TAbortButtonHook() : outer_(innermost_)
    {
        innermost_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, Relabel, nullptr, GetCurrentThreadId());
    }
    ~TAbortButtonHook()
    {
        if (hook_)
            UnhookWindowsHookEx(hook_);
        innermost_ = outer_;
    }
    TAbortButtonHook(const TAbortButtonHook&) = delete;
    TAbortButtonHook& operator=(const TAbortButtonHook&) = delete;

private:
    static LRESULT CALLBACK Relabel(int32_t code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE)
            Claim(reinterpret_cast<HWND>(wParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Every hook of the thread sees every activation (and a box is
    // activated again when a box above it ends): the dialog goes to the
    // innermost hook without a box, unless a hook has it already.
    static void Claim(HWND dialog)
    {
        wchar_t className[16] = {};
        GetClassNameW(dialog, className, 16);
        if (std::wstring_view(className) != L"#32770")
            return;
        for (const TAbortButtonHook* hook = innermost_; hook; hook = hook->outer_)
            if (hook->box_ == dialog)
                return;
        for (TAbortButtonHook* hook = innermost_; hook; hook = hook->outer_) {
            if (!hook->box_) {
                hook->box_ = dialog;
                if (const HWND cancel = GetDlgItem(dialog, IDCANCEL)) {
                    SetWindowTextW(cancel, L"&Abort");
                    SetWindowLongPtrW(cancel, GWLP_ID, IDABORT);
                }
                return;
            }
        }
    }

    static thread_local TAbortButtonHook* innermost_;
    TAbortButtonHook* const outer_;
    HHOOK hook_ = nullptr;
    HWND box_ = nullptr;
};

thread_local TAbortButtonHook* TAbortButtonHook::innermost_ = nullptr;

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
        int32_t answer = 0;
        {
            const TAbortButtonHook abortButton;
            answer = MessageBoxW(BoxOwner(), text.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONERROR);
        }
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
