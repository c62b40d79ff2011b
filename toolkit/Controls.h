// The controls of a form: buttons, edits, labels, drop-down lists. Each is
// a member of its form, built from a design (caption and rectangle in
// pixels at 96 DPI) and created at once as the form's next child window.
#pragma once

#include "platform/win/WinApi.h"
#include "toolkit/Handles.h"
#include "toolkit/Scaling.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk {

class TForm;

struct TControlDesign {
    std::string caption{};
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0; // labels: 0 sizes the label to its caption
    int32_t height = 0;
    bool autoSize = false; // buttons: the width fits the caption in the current font
    bool readOnly = false; // edits
    bool wordWrap = false; // labels: the caption wraps inside the given rectangle
    int32_t fontHeight = 0; // pixels at 96 DPI; 0 = the system's message font
    bool enabled = true;
    bool noPrefix = false; // labels: "&" is shown as it is (data such as file names), not as an accelerator mark
};

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return handle_; }
    TForm& Owner() const { return owner_; }

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetFocus();
    void Repaint();
    // The current rectangle in the form's client pixels.
    TRect BoundsRect() const;

protected:
    TControl(TForm& owner, const wchar_t* windowClass, DWORD style, DWORD exStyle, TControlDesign design);

    // A WM_COMMAND notification from the control (BN_CLICKED, CBN_SELCHANGE ...).
    virtual void Notify(uint16_t code);
    // The window's rectangle at `dpi`: the design's, scaled, then auto-sized.
    virtual TRect ScaledRect(int32_t dpi) const;
    // Width and height the caption needs in the control's font, in pixels.
    SIZE CaptionExtent(UINT drawFlags, int32_t wrapWidth) const;
    HFONT Font() const;
    // Font and rectangle for `dpi`; derived constructors call it last.
    void ApplyDpi(int32_t dpi);
    void ApplyLayout();

    TControlDesign design_;

private:
    friend class TForm;

    TForm& owner_;
    int32_t id_ = 0;
    HWND handle_ = nullptr;
    TFontHandle ownFont_;
};

class TButton : public TControl {
public:
    TButton(TForm& owner, TControlDesign design);
    std::function<void()> OnClick;
    // Runs OnClick as a click would (an exception goes to the caller).
    void Click();

protected:
    void Notify(uint16_t code) override;
    TRect ScaledRect(int32_t dpi) const override;
};

class TEdit : public TControl {
public:
    TEdit(TForm& owner, TControlDesign design);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }
    void Clear() { SetCaption(""); }
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Replaces the selection with the clipboard's text, as Ctrl+V does.
    void PasteFromClipboard();
};

class TLabel : public TControl {
public:
    TLabel(TForm& owner, TControlDesign design);
    std::function<void()> OnClick;

protected:
    void Notify(uint16_t code) override;
    TRect ScaledRect(int32_t dpi) const override;
};

enum class TComboStyle {
    List, // selection only, no text of its own
    ReadOnlyText, // a drop-down whose text box shows any text but takes no typing
};

class TComboBox : public TControl {
public:
    TComboBox(TForm& owner, TControlDesign design, TComboStyle style);

    // Fires when the user picks an entry; never when the program sets the
    // index or the text.
    std::function<void()> OnChange;

    void AddItem(const std::string& caption);
    void SetItems(const std::vector<std::string>& captions);
    std::vector<std::string> Items() const;
    int32_t Count() const;
    void Clear();

    // -1 = nothing selected. Setting a value below -1 or not below Count()
    // changes nothing.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t index);
    // The List style: the selected entry's caption (or ""). ReadOnlyText:
    // the shown text.
    std::string Text() const;
    // Selects the first entry equal to `text` ignoring letter case (trailing
    // blanks count), or none; ReadOnlyText then shows `text` itself.
    void SetText(const std::string& text);

protected:
    void Notify(uint16_t code) override;
    TRect ScaledRect(int32_t dpi) const override;

private:
    TComboStyle style_;
};

} // namespace tk
