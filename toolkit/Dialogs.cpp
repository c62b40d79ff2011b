/*
 * Shows the system file-open dialog and reads and writes the clipboard's Unicode text. Execute
 * turns the "|"-separated filter into the dialog's null-separated form, picks the active window or
 * the main form as owner and, on request, installs a hook that switches the list to detail view.
 * Clipboard access goes through TOpenClipboard, which retries briefly and closes the clipboard
 * when it goes out of scope.
 */
#include "toolkit/Dialogs.h"

#include "platform/Unicode.h"
#include "platform/win/WinApi.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/ListRules.h"

#include <commdlg.h>

#include <cstring>
#include <vector>

namespace tk {

namespace {

// Room for a path of the longest length the wide API takes.
constexpr size_t kPathBufferLength = 32768;
// The shell view's command for its detail (report) view.
constexpr WPARAM kShellViewDetails = 0x702C;

// The hook window is a child of the real dialog, hence GetParent. The shell view exists only once
// CDN_INITDONE arrives. Returning 0 keeps default processing.
UINT_PTR CALLBACK SwitchToDetailView(HWND hookDialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
        if (const HWND view = FindWindowExW(GetParent(hookDialog), nullptr, L"SHELLDLL_DefView", nullptr))
            SendMessageW(view, WM_COMMAND, kShellViewDetails, 0);
    }
    return 0;
}

// "Name\0patterns\0...\0\0", the filter form of the dialog.
std::wstring DialogFilter(const std::string& filter)
{
    // Each pair, such as ("Text", "*.txt"), adds Text\0*.txt\0; the final \0 ends the list.
    std::wstring result;
    for (const auto& [name, patterns] : SplitFilter(filter)) {
        result += Utf8ToWide(name);
        result += L'\0';
        result += Utf8ToWide(patterns);
        result += L'\0';
    }
    result += L'\0';
    return result;
}

HWND DialogOwner()
{
    if (const HWND active = GetActiveWindow())
        return active;
    const TForm* main = Application().MainForm();
    return main ? main->Handle() : nullptr;
}

// An open clipboard, closed when it goes out of scope.
class TOpenClipboard {
public:
    TOpenClipboard()
    {
        // Another program may hold it for a moment.
        // Opened for the main form: without an owner, EmptyClipboard leaves
        // the clipboard with none, and SetClipboardData then fails.
        const TForm* main = Application().MainForm();
        const HWND owner = main ? main->Handle() : nullptr;
        // Up to 10 attempts 10 ms apart, about 100 ms in all; after that open_ stays false and
        // callers change nothing.
        for (int32_t attempt = 0; attempt < 10 && !open_; ++attempt) {
            open_ = OpenClipboard(owner) != 0;
            if (!open_)
                Sleep(10);
        }
    }
    ~TOpenClipboard()
    {
        if (open_)
            CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

} // namespace

bool TOpenDialog::Execute()
{
    const std::wstring filter = DialogFilter(design_.filter);
    std::vector<wchar_t> path(kPathBufferLength, L'\0');
    const std::wstring initial = Utf8ToWide(fileName_);
    // The buffer is zero-filled, so a copied name stays null-terminated; a name that does not fit
    // is dropped and the dialog starts empty.
    if (initial.size() < path.size())
        std::memcpy(path.data(), initial.data(), initial.size() * sizeof(wchar_t));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = DialogOwner();
    // A lone terminating null means no entries, so no filter is passed.
    dialog.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_EXPLORER | (design_.readOnlyChecked ? OFN_READONLY : 0) |
                   (design_.fileMustExist ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : 0) |
                   (design_.resizable ? OFN_ENABLESIZING : 0);
    if (design_.detailView) {
        dialog.Flags |= OFN_ENABLEHOOK;
        dialog.lpfnHook = SwitchToDetailView;
    }
    // Cancel and failure both return false and leave fileName_ unchanged.
    if (!GetOpenFileNameW(&dialog))
        return false;
    fileName_ = WideToUtf8(path.data());
    return true;
}

void SetClipboardText(const std::string& text)
{
    const std::wstring wide = Utf8ToWide(text);
    // The count includes the terminating null, which the memcpy copies from c_str.
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        RaiseLastWin32Error("GlobalAlloc");
    void* target = GlobalLock(memory);
    if (!target) {
        // The error code is saved across GlobalFree so the exception reports GlobalLock's failure.
        const DWORD error = GetLastError();
        GlobalFree(memory);
        SetLastError(error);
        RaiseLastWin32Error("GlobalLock");
    }
    std::memcpy(target, wide.c_str(), bytes);
    GlobalUnlock(memory);
    // The clipboard is opened only after the memory is ready, so it is held briefly; if any step
    // fails, the memory is still ours and is freed.
    TOpenClipboard clipboard;
    // The clipboard owns the memory once SetClipboardData took it.
    if (!clipboard.IsOpen() || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory))
        GlobalFree(memory);
}

std::string ClipboardText()
{
    TOpenClipboard clipboard;
    if (!clipboard.IsOpen())
        return {};
    // The clipboard keeps ownership of this handle: it is locked and unlocked but never freed
    // here.
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return {};
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text)
        return {};
    const size_t limit = GlobalSize(data) / sizeof(wchar_t);
    // wcsnlen is bounded by the block size, so text without a terminator is not read past its
    // block.
    const std::wstring result(text, wcsnlen(text, limit));
    GlobalUnlock(data);
    return WideToUtf8(result);
}

} // namespace tk
