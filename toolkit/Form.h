// A top-level window built from a design description: caption, client size
// at 96 DPI, frame. Derived forms declare their controls as members; each
// control creates its window when it is constructed, so the declaration
// order is the creation order and the tab order.
#pragma once

#include "platform/win/WinApi.h"
#include "toolkit/Handles.h"
#include "toolkit/Scaling.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk {

class TControl;

enum class TBorderStyle {
    Single, // fixed single border, system menu and minimise
    Dialog, // dialog frame, system menu only
};

struct TFormDesign {
    std::string caption{};
    int32_t clientWidth = 0; // pixels at 96 DPI
    int32_t clientHeight = 0; // pixels at 96 DPI
    TBorderStyle border = TBorderStyle::Single;
};

class TForm {
public:
    // Creates the window hidden, scaled to its monitor's DPI and centred on
    // the desktop's work area.
    explicit TForm(const TFormDesign& design);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Events. OnClose runs when the form is about to close (button, system
    // menu, WM_CLOSE) and, for the main form, when the session ends (log-off,
    // shut-down); closing the main form ends the program.
    std::function<void()> OnCreate;
    std::function<void()> OnClose;

    HWND Handle() const { return handle_; }
    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The outer frame's screen position; while the form is minimised, the
    // position it has when restored.
    int32_t Left() const;
    int32_t Top() const;
    void SetLeft(int32_t left);
    void SetTop(int32_t top);
    void CentreOnDesktop();
    // Moves the frame to (left, top) when its title bar is within reach
    // there (TitleBarReachable on the monitors' work areas): a stored place
    // of a monitor since removed, a minimised window's -32000 or a hand-made
    // edge would leave a window that cannot be dragged back. Otherwise leaves
    // it where it is and returns false.
    bool MoveOntoWorkArea(int32_t left, int32_t top);

    void Show();
    bool Visible() const;
    // Shows the form modally (the other forms are disabled) and returns
    // when it is closed.
    void ShowModal();
    // Runs OnClose, then hides the form (ends ShowModal) or, for the main
    // form, destroys it, which ends the message loop.
    void Close();
    // Paints the form and its controls now, before the handler goes on.
    void Repaint();

    int32_t Dpi() const { return dpi_; }
    HFONT Font() const { return font_.get(); }

public:
    // The window procedure of every form (public for the window class only).
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT RouteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    friend class TControl;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int32_t Register(TControl* control);
    void Unregister(int32_t id);
    // Fonts, controls and icons for `dpi`; the frame is the caller's.
    void ApplyDpi(int32_t dpi);
    // The window's icons at its DPI.
    void ApplyIcons();
    void SizeFrame();
    void CloseNow();

    HWND handle_ = nullptr;
    TFormDesign design_;
    int32_t dpi_ = kDesignDpi;
    TFontHandle font_;
    TFontHandle previousFont_; // kept while a control may still draw with it
    TIconHandle bigIcon_;
    TIconHandle smallIcon_;
    std::vector<TControl*> controls_;
    bool modal_ = false;
    HWND lastFocus_ = nullptr;
};

} // namespace tk
