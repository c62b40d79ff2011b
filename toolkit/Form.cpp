#include "toolkit/Form.h"

#include "platform/Unicode.h"
#include "toolkit/Application.h"
#include "toolkit/Controls.h"
#include "toolkit/Placement.h"
#include "toolkit/SystemFunctions.h"

#include <utility>
#include <vector>

namespace tk {

namespace {

constexpr const wchar_t* kFormClass = L"QuarixToolkitForm";
constexpr int32_t kFirstControlId = 100;

// The program's first icon resource, if it has one.
BOOL CALLBACK TakeFirstIconName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found)
{
    *reinterpret_cast<LPCWSTR*>(found) = name;
    return FALSE;
}

// Its frame nearest to `size` (scaled when none fits); `flags` LR_SHARED for
// the class icons, 0 for icons the caller destroys.
HICON ProgramIcon(HINSTANCE instance, int32_t size, UINT flags)
{
    LPCWSTR name = nullptr;
    EnumResourceNamesW(instance, RT_GROUP_ICON, TakeFirstIconName, reinterpret_cast<LONG_PTR>(&name));
    if (!name)
        return nullptr;
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR | flags));
}

// The icon size `metric` (SM_CXICON, SM_CXSMICON) at `dpi`.
int32_t IconSize(int32_t metric, int32_t dpi)
{
    if (const auto forDpi = SystemFunction<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi"))
        if (const int32_t size = forDpi(metric, static_cast<UINT>(dpi)); size > 0)
            return size;
    return MulDiv(GetSystemMetrics(metric), dpi, SystemDpi());
}

void RegisterFormClass()
{
    static bool registered = false;
    if (registered)
        return;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = TForm::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, GetSystemMetrics(SM_CXICON), LR_SHARED);
    windowClass.hIconSm = ProgramIcon(instance, GetSystemMetrics(SM_CXSMICON), LR_SHARED);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClass;
    if (!RegisterClassExW(&windowClass))
        RaiseLastWin32Error("RegisterClassEx");
    registered = true;
}

DWORD FrameStyle(TBorderStyle border)
{
    const DWORD common = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    return border == TBorderStyle::Single ? common | WS_MINIMIZEBOX : common;
}

DWORD FrameExStyle(TBorderStyle border)
{
    return WS_EX_CONTROLPARENT | (border == TBorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
}

// The frame's screen rectangle; for a minimised window (which the system
// parks at -32000, -32000) the one it has when restored.
RECT RestoredFrame(HWND window)
{
    RECT frame{};
    if (!IsIconic(window)) {
        GetWindowRect(window, &frame);
        return frame;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    frame = placement.rcNormalPosition;
    // The placement counts from the work area's corner, the screen from the monitor's.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor))
        OffsetRect(&frame, monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
    return frame;
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO information{};
    information.cbSize = sizeof(information);
    if (GetMonitorInfoW(monitor, &information)) {
        const RECT& work = information.rcWork;
        reinterpret_cast<std::vector<TRect>*>(areas)->push_back(
            {work.left, work.top, work.right - work.left, work.bottom - work.top});
    }
    return TRUE;
}

// The work area of every monitor: the screen without the taskbar.
std::vector<TRect> WorkAreas()
{
    std::vector<TRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

} // namespace

int32_t SystemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int32_t dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

int32_t WindowDpi(HWND window)
{
    if (const auto forWindow = SystemFunction<UINT(WINAPI*)(HWND)>("GetDpiForWindow"))
        if (const UINT dpi = forWindow(window))
            return static_cast<int32_t>(dpi);
    return SystemDpi();
}

TForm::TForm(const TFormDesign& design) : design_(design)
{
    RegisterFormClass();
    // Forms after the main one belong to it: they stay above it and leave
    // the taskbar to it.
    const TForm* main = Application().MainForm();
    const std::wstring caption = Utf8ToWide(design.caption);
    CreateWindowExW(FrameExStyle(design.border), kFormClass, caption.c_str(), FrameStyle(design.border), 0, 0, 0, 0,
                    main ? main->Handle() : nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!handle_)
        RaiseLastWin32Error("CreateWindowEx");
    dpi_ = WindowDpi(handle_);
    font_ = CreateMessageFont(dpi_);
    ApplyIcons();
    SizeFrame();
    CentreOnDesktop();
}

TForm::~TForm()
{
    if (handle_)
        DestroyWindow(handle_);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception may leave a window procedure: it cannot cross the system's
    // frames (the 32-bit build ends in std::terminate, x64 may swallow it).
    // So every message reaches our code through the guard and its error box.
    LRESULT result = 0;
    Application().Guard([&] { result = RouteMessage(window, message, wParam, lParam); });
    return result;
}

LRESULT TForm::RouteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int32_t index = static_cast<int32_t>(LOWORD(wParam)) - kFirstControlId;
        if (lParam && index >= 0 && index < static_cast<int32_t>(controls_.size()) && controls_[index]) {
            TControl* control = controls_[index];
            const auto code = static_cast<uint16_t>(HIWORD(wParam));
            Application().Guard([control, code] { control->Notify(code); });
            return 0;
        }
        break;
    }
    case WM_CLOSE:
        Application().Guard([this] { Close(); });
        return 0;
    case WM_ENDSESSION:
        // Log-off or shut-down ends the program without a WM_CLOSE: what
        // closing saves is saved now.
        if (wParam && Application().MainForm() == this && OnClose)
            Application().Guard(OnClose);
        return 0;
    case WM_DESTROY:
        if (Application().MainForm() == this)
            PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        // Keeps the focused control across deactivation, as a dialog does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            lastFocus_ = focus && IsChild(handle_, focus) ? focus : nullptr;
        } else {
            HWND target = lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : GetNextDlgTabItem(handle_, nullptr, FALSE);
            if (target)
                SetFocus(target);
        }
        return 0;
    case WM_DPICHANGED: {
        // The system's frame for the new DPI, place and size in one move:
        // it keeps the window where the user drags it between monitors.
        const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
        ApplyDpi(HIWORD(wParam));
        SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

int32_t TForm::Register(TControl* control)
{
    controls_.push_back(control);
    return kFirstControlId + static_cast<int32_t>(controls_.size()) - 1;
}

void TForm::Unregister(int32_t id)
{
    const int32_t index = id - kFirstControlId;
    if (index >= 0 && index < static_cast<int32_t>(controls_.size()))
        controls_[index] = nullptr;
}

void TForm::ApplyDpi(int32_t dpi)
{
    TFontHandle font = CreateMessageFont(dpi);
    dpi_ = dpi;
    // WM_SETFONT leaves a font ours to keep alive while a control draws with
    // it: the old one goes only once every control has the new one (if a
    // control's change raises, it stays until the next change).
    previousFont_ = std::exchange(font_, std::move(font));
    for (TControl* control : controls_)
        if (control)
            control->ApplyDpi(dpi);
    previousFont_.reset();
    ApplyIcons();
}

void TForm::ApplyIcons()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    TIconHandle bigIcon(ProgramIcon(instance, IconSize(SM_CXICON, dpi_), 0));
    TIconHandle smallIcon(ProgramIcon(instance, IconSize(SM_CXSMICON, dpi_), 0));
    // The window takes the new icons before the old ones are destroyed.
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    bigIcon_ = std::move(bigIcon);
    smallIcon_ = std::move(smallIcon);
}

void TForm::SizeFrame()
{
    RECT frame{0, 0, ScaleValue(design_.clientWidth, dpi_), ScaleValue(design_.clientHeight, dpi_)};
    const DWORD style = FrameStyle(design_.border);
    const DWORD exStyle = FrameExStyle(design_.border);
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    const auto adjust = SystemFunction<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi_)))
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SetWindowPos(handle_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TForm::Caption() const
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(handle_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(handle_, text.data(), static_cast<int32_t>(text.size()))));
    return WideToUtf8(text);
}

void TForm::SetCaption(const std::string& caption) { SetWindowTextW(handle_, Utf8ToWide(caption).c_str()); }

int32_t TForm::Left() const { return RestoredFrame(handle_).left; }

int32_t TForm::Top() const { return RestoredFrame(handle_).top; }

void TForm::SetLeft(int32_t left)
{
    SetWindowPos(handle_, nullptr, left, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetTop(int32_t top)
{
    SetWindowPos(handle_, nullptr, Left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CentreOnDesktop()
{
    RECT desktop{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    RECT frame{};
    GetWindowRect(handle_, &frame);
    const int32_t width = frame.right - frame.left;
    const int32_t height = frame.bottom - frame.top;
    SetWindowPos(handle_, nullptr, desktop.left + (desktop.right - desktop.left - width) / 2,
                 desktop.top + (desktop.bottom - desktop.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm::MoveOntoWorkArea(int32_t left, int32_t top)
{
    RECT frame{};
    GetWindowRect(handle_, &frame);
    POINT client{0, 0};
    ClientToScreen(handle_, &client);
    // The title bar: the frame above the client area, at the new place.
    const TRect titleBar{left, top, frame.right - frame.left, client.y - frame.top};
    // Room for the caption buttons (each up to one and a half bars wide)
    // and as much again to grab.
    const int32_t grabWidth = 6 * titleBar.height;
    if (!TitleBarReachable(titleBar, WorkAreas(), grabWidth))
        return false;
    SetWindowPos(handle_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void TForm::Show()
{
    ShowWindow(handle_, SW_SHOW);
    SetForegroundWindow(handle_);
    UpdateWindow(handle_);
}

bool TForm::Visible() const { return handle_ && IsWindowVisible(handle_); }

void TForm::ShowModal()
{
    const HWND owner = GetWindow(handle_, GW_OWNER);
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    modal_ = true;
    Show();
    while (modal_ && !Application().Terminated() && Application().WaitAndDispatch()) {
    }
    modal_ = false;
    // The owner comes back before the form goes, so that it gets the activation.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (handle_)
        ShowWindow(handle_, SW_HIDE);
}

void TForm::Close()
{
    if (OnClose)
        OnClose();
    CloseNow();
}

void TForm::CloseNow()
{
    if (modal_)
        modal_ = false;
    else if (Application().MainForm() == this)
        DestroyWindow(handle_);
    else
        ShowWindow(handle_, SW_HIDE);
}

void TForm::Repaint()
{
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace tk
