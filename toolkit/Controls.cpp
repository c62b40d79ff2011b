/*
 * Wraps Win32 child windows (button, edit, static, combo box) as form members that are rebuilt
 * from a 96-DPI design. The TControl constructor registers with the form for a command id, creates
 * the child with that id as its menu handle, and lets the form route WM_COMMAND to the virtual
 * Notify. Each derived constructor ends with ApplyDpi, which sets the font and then places the
 * window through the virtual ScaledRect. Buttons and labels can size themselves to their caption,
 * and combo boxes add room for their open list. The design_ copy keeps caption and size so that
 * each layout is recomputed from it.
 */
#include "toolkit/Controls.h"

#include "platform/Unicode.h"
#include "toolkit/Form.h"
#include "toolkit/ListRules.h"

#include <algorithm>
#include <utility>

namespace tk {

namespace {

// Room left and right of an auto-sized button's caption, at 96 DPI.
constexpr int32_t kButtonMargin = 12;
// The open list of a drop-down below its field, at 96 DPI.
constexpr int32_t kDropDownListHeight = 300;

// The buffer holds the reported length plus a terminating null, then is trimmed to the count
// GetWindowTextW actually copied, so no stray nulls stay in the string.
std::string WindowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int32_t>(text.size()))));
    return WideToUtf8(text);
}

} // namespace

TControl::TControl(TForm& owner, const wchar_t* windowClass, DWORD style, DWORD exStyle, TControlDesign design)
    : design_(std::move(design)), owner_(owner)
{
    // Registers before creating the window because the id becomes the child's menu handle; if
    // creation fails, the slot is released again so the form holds no pointer to a half-built
    // control.
    id_ = owner.Register(this);
    const std::wstring caption = Utf8ToWide(design_.caption);
    // Created with a zero rectangle; the derived constructor's ApplyDpi gives the real place and
    // size.
    handle_ =
        CreateWindowExW(exStyle, windowClass, caption.c_str(),
                        WS_CHILD | WS_VISIBLE | style | (design_.enabled ? 0 : WS_DISABLED), 0, 0, 0, 0, owner.Handle(),
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id_)), GetModuleHandleW(nullptr), nullptr);
    if (!handle_) {
        owner.Unregister(id_);
        RaiseLastWin32Error("CreateWindowEx");
    }
    // Each control goes below the ones before it: Tab walks the declaration order.
    SetWindowPos(handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Unregistering first keeps later WM_COMMAND messages away from this object. The window may
// already be gone, because destroying the form's window takes its children with it.
TControl::~TControl()
{
    owner_.Unregister(id_);
    if (IsWindow(handle_))
        DestroyWindow(handle_);
}

// Reads the window rather than design_, so an edit's typed text is returned; design_.caption keeps
// only the last text set through SetCaption.
std::string TControl::Caption() const { return WindowText(handle_); }

void TControl::SetCaption(const std::string& caption)
{
    // design_ is updated before ApplyLayout so an auto-sized button or label is measured with the
    // new caption.
    design_.caption = caption;
    SetWindowTextW(handle_, Utf8ToWide(caption).c_str());
    ApplyLayout();
}

bool TControl::Enabled() const { return IsWindowEnabled(handle_) != 0; }

void TControl::SetEnabled(bool enabled)
{
    design_.enabled = enabled;
    EnableWindow(handle_, enabled ? TRUE : FALSE);
}

void TControl::SetFocus() { ::SetFocus(handle_); }

void TControl::Repaint() { RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

TRect TControl::BoundsRect() const
{
    RECT bounds{};
    GetWindowRect(handle_, &bounds);
    // GetWindowRect gives screen coordinates; mapping both corners as two points converts the
    // rectangle to the form's client pixels.
    MapWindowPoints(nullptr, owner_.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void TControl::Notify(uint16_t) {}

TRect TControl::ScaledRect(int32_t dpi) const
{
    return ScaleRect({design_.left, design_.top, design_.width, design_.height}, dpi);
}

// DT_CALCRECT measures without drawing, in the control's font selected into its DC. An empty
// caption reports zero height, so an auto-sized empty label comes out 0 by 0.
SIZE TControl::CaptionExtent(UINT drawFlags, int32_t wrapWidth) const
{
    const std::wstring text = Utf8ToWide(design_.caption);
    const HDC dc = GetDC(handle_);
    const HGDIOBJ previous = SelectObject(dc, Font());
    RECT box{0, 0, wrapWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int32_t>(text.size()), &box, DT_CALCRECT | drawFlags);
    SelectObject(dc, previous);
    ReleaseDC(handle_, dc);
    return {box.right - box.left, text.empty() ? 0 : box.bottom - box.top};
}

HFONT TControl::Font() const { return ownFont_ ? ownFont_.get() : owner_.Font(); }

void TControl::ApplyDpi(int32_t dpi)
{
    // The control draws with its old font until WM_SETFONT hands it the new
    // one: the old one is deleted only after that.
    TFontHandle previous;
    // Only a design with its own fontHeight makes a font; otherwise previous stays empty and the
    // form's font is sent. previous is destroyed at return, after WM_SETFONT.
    if (design_.fontHeight > 0)
        previous = std::exchange(ownFont_, CreateMessageFont(dpi, design_.fontHeight));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
    ApplyLayout();
}

// The rectangle is always recomputed from the 96-DPI design, so repeated DPI changes do not pile
// up rounding.
void TControl::ApplyLayout()
{
    const TRect bounds = ScaledRect(owner_.Dpi());
    MoveWindow(handle_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
}

TButton::TButton(TForm& owner, TControlDesign design)
    : TControl(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, std::move(design))
{
    ApplyDpi(owner.Dpi());
}

void TButton::Click()
{
    if (OnClick)
        OnClick();
}

void TButton::Notify(uint16_t code)
{
    if (code == BN_CLICKED)
        Click();
}

TRect TButton::ScaledRect(int32_t dpi) const
{
    TRect bounds = TControl::ScaledRect(dpi);
    // The design height stays. For example, a caption 60 pixels wide and a margin scaled to 18
    // give a width of 60 + 2 * 18 = 96.
    if (design_.autoSize)
        bounds.width = CaptionExtent(DT_SINGLELINE, 0).cx + 2 * ScaleValue(kButtonMargin, dpi);
    return bounds;
}

TEdit::TEdit(TForm& owner, TControlDesign design)
    : TControl(owner, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | (design.readOnly ? ES_READONLY : 0), WS_EX_CLIENTEDGE,
               std::move(design))
{
    // A limit of 0 lifts the edit's default text limit to the largest it allows.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
    ApplyDpi(owner.Dpi());
}

// EM_SETREADONLY toggles the ES_READONLY style bit, so the style is the current state;
// design_.readOnly is not updated by SetReadOnly.
bool TEdit::ReadOnly() const { return (GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) != 0; }

void TEdit::SetReadOnly(bool readOnly) { SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0); }

void TEdit::PasteFromClipboard() { SendMessageW(Handle(), WM_PASTE, 0, 0); }

// SS_NOTIFY is what makes the static send STN_CLICKED, which Notify turns into OnClick.
TLabel::TLabel(TForm& owner, TControlDesign design)
    : TControl(owner, L"STATIC",
               SS_NOTIFY | (design.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP) | (design.noPrefix ? SS_NOPREFIX : 0), 0,
               std::move(design))
{
    ApplyDpi(owner.Dpi());
}

void TLabel::Notify(uint16_t code)
{
    if (code == STN_CLICKED && OnClick)
        OnClick();
}

TRect TLabel::ScaledRect(int32_t dpi) const
{
    TRect bounds = TControl::ScaledRect(dpi);
    // Both width and height come from the caption. Without DT_SINGLELINE or DT_WORDBREAK, each
    // line break in the caption adds a line to the height.
    if (design_.width == 0) {
        // Measured as it is drawn: "&" counts as a character where the label shows it.
        const SIZE extent = CaptionExtent(design_.noPrefix ? DT_NOPREFIX : 0, 0);
        bounds.width = extent.cx;
        bounds.height = extent.cy;
    }
    return bounds;
}

// ReadOnlyText uses an editable drop-down whose text box is made read-only below, so it can show
// text that is not an entry.
TComboBox::TComboBox(TForm& owner, TControlDesign design, TComboStyle style)
    : TControl(owner, L"COMBOBOX",
               WS_TABSTOP | WS_VSCROLL | CBS_HASSTRINGS |
                   (style == TComboStyle::List ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL),
               0, std::move(design)),
      style_(style)
{
    if (style == TComboStyle::ReadOnlyText) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        // hwndItem is the drop-down's text box; if it cannot be found, the box stays typeable.
        if (GetComboBoxInfo(Handle(), &info) && info.hwndItem)
            SendMessageW(info.hwndItem, EM_SETREADONLY, TRUE, 0);
    }
    ApplyDpi(owner.Dpi());
}

void TComboBox::AddItem(const std::string& caption)
{
    SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(caption).c_str()));
}

void TComboBox::SetItems(const std::vector<std::string>& captions)
{
    Clear();
    for (const std::string& caption : captions)
        AddItem(caption);
}

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // A failed length query (negative) is clamped to 0 and yields an empty entry.
        std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        items.push_back(WideToUtf8(text));
    }
    return items;
}

int32_t TComboBox::Count() const { return static_cast<int32_t>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

void TComboBox::Clear() { SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

int32_t TComboBox::ItemIndex() const { return static_cast<int32_t>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int32_t index)
{
    if (IsItemIndexAccepted(index, Count()))
        SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string TComboBox::Text() const
{
    if (style_ == TComboStyle::ReadOnlyText)
        return Caption();
    const int32_t index = ItemIndex();
    return index >= 0 ? Items()[static_cast<size_t>(index)] : std::string();
}

void TComboBox::SetText(const std::string& text)
{
    // The selection change rewrites the text box with the found entry, so ReadOnlyText writes the
    // given text afterwards.
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(FindItemIgnoringCase(Items(), text)), 0);
    if (style_ == TComboStyle::ReadOnlyText)
        SetWindowTextW(Handle(), Utf8ToWide(text).c_str());
}

void TComboBox::Notify(uint16_t code)
{
    if (code != CBN_SELCHANGE)
        return;
    // The text box of a drop-down still shows the old entry while this
    // notification runs; the handler must see the new one.
    const int32_t index = ItemIndex();
    // A List combo has no text box; only ReadOnlyText needs its text copied by hand.
    if (style_ == TComboStyle::ReadOnlyText && index >= 0)
        SetWindowTextW(Handle(), Utf8ToWide(Items()[static_cast<size_t>(index)]).c_str());
    if (OnChange)
        OnChange();
}

TRect TComboBox::ScaledRect(int32_t dpi) const
{
    TRect bounds = TControl::ScaledRect(dpi);
    // A combo's window height includes its open list, so the list opens 300 pixels (at 96 DPI)
    // below the field.
    bounds.height += ScaleValue(kDropDownListHeight, dpi);
    return bounds;
}

} // namespace tk
