// What a form does with the messages Windows sends it: every handler that
// raises ends in the error box (nothing leaves the window procedure), and a
// DPI change takes the system's frame, swaps fonts and icons before it frees
// the old ones.
#include "DriverSession.h"

#include "platform/Exception.h"
#include "toolkit/SystemFunctions.h"
#include "toolkit/Toolkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A label that raises when it is laid out for `raiseAtDpi`, and that looks,
// when it is laid out for `watchDpi`, whether the font of `watched` (a
// control after it, which has not had its new font yet) is still a font.
class TProbeLabel : public tk::TLabel {
public:
    using TLabel::TLabel;
    int32_t raiseAtDpi = 0;
    int32_t watchDpi = 0;
    HWND watched = nullptr;
    mutable bool watchedFontAlive = false;

protected:
    tk::TRect ScaledRect(int32_t dpi) const override
    {
        if (dpi == raiseAtDpi)
            throw EOSError("CreateFontIndirect: Not enough memory resources are available", 8);
        if (dpi == watchDpi && watched) {
            const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(watched, WM_GETFONT, 0, 0));
            watchedFontAlive = GetObjectType(font) == OBJ_FONT;
        }
        return TLabel::ScaledRect(dpi);
    }
};

class TGuardForm : public tk::TForm {
public:
    TGuardForm() : TForm({.caption = "Toolkit guard", .clientWidth = 300, .clientHeight = 100})
    {
        Fail.OnClick = [] { throw EFOpenError("Cannot open file \"button.bin\""); };
        Pick.OnChange = [] { throw std::runtime_error("List index out of bounds (75)"); };
        Status.OnClick = [] { throw 7; };
        OnClose = [] { throw EOSError("The settings cannot be written", 5); };
        Pick.SetItems({"MD5", "SHA-1"});
    }
    TProbeLabel Probe{*this, {.caption = "probe", .left = 8, .top = 8}};
    tk::TButton Fail{*this, {.caption = "&Fail", .left = 8, .top = 30, .width = 75, .height = 25}};
    tk::TComboBox Pick{*this, {.left = 90, .top = 30, .width = 100, .height = 23}, tk::TComboStyle::List};
    tk::TLabel Status{*this, {.caption = "Ready", .left = 8, .top = 70}};
    tk::TLabel Own{*this,
                   {.caption = "own font", .left = 100, .top = 70, .width = 100, .height = 20, .fontHeight = 16}};
};

HGDIOBJ FontOf(const tk::TControl& control)
{
    return reinterpret_cast<HGDIOBJ>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
}

// The notification `code` of `control` to its form, as the control sends it.
void Notify(const tk::TForm& form, const tk::TControl& control, uint16_t code)
{
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control.Handle()), code),
                 reinterpret_cast<LPARAM>(control.Handle()));
}

void ChangeDpi(const tk::TForm& form, int32_t dpi, RECT suggested)
{
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

RECT FrameOf(const tk::TForm& form)
{
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    return frame;
}

int32_t IconWidth(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

int32_t MetricForDpi(int32_t metric, int32_t dpi)
{
    const auto forDpi = tk::SystemFunction<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(metric, static_cast<UINT>(dpi)) : MulDiv(GetSystemMetrics(metric), dpi, tk::SystemDpi());
}

class FormMessages : public testing::Test {
protected:
    void SetUp() override
    {
        form.Show();
        tk::Application().ProcessMessages();
    }
    TGuardForm form;
};

TEST_F(FormMessages, EveryKindOfHandlerThatRaisesEndsInTheErrorBox)
{
    const int32_t higher = form.Dpi() * 2;
    form.Probe.raiseAtDpi = higher;
    const RECT frame = FrameOf(form);
    const struct {
        const char* handler;
        std::function<void()> deliver;
        const char* message;
    } cases[] = {
        {"button click", [&] { Notify(form, form.Fail, BN_CLICKED); }, "Cannot open file \"button.bin\""},
        {"list change", [&] { Notify(form, form.Pick, CBN_SELCHANGE); }, "List index out of bounds (75)"},
        {"label click", [&] { Notify(form, form.Status, STN_CLICKED); }, "Unknown error"},
        {"close", [&] { SendMessageW(form.Handle(), WM_CLOSE, 0, 0); }, "The settings cannot be written"},
        {"DPI change", [&] { ChangeDpi(form, higher, frame); },
         "CreateFontIndirect: Not enough memory resources are available"},
    };
    for (const auto& c : cases) {
        TDriverSession driver("msgtext box:\"Toolkit guard\"\n"
                              "press box:\"Toolkit guard\" OK\n"
                              "waitgone box:\"Toolkit guard\"\n");
        c.deliver();
        const TDriverResult result = driver.Finish();
        EXPECT_EQ(result.exitCode, 0) << c.handler << ": " << result.errors;
        EXPECT_EQ(result.output, std::string(c.message) + "\n") << c.handler;
    }
    // OK went on each time: the form is still there, and no end of the
    // program was asked for (the loop's WM_QUIT).
    EXPECT_TRUE(form.Visible());
    MSG quit{};
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(FormMessages, DpiChangeTakesTheSuggestedFrameAndFreesOldFontsOnlyAfterTheSwap)
{
    const int32_t higher = form.Dpi() * 2;
    form.Probe.watchDpi = higher;
    form.Probe.watched = form.Fail.Handle();
    const HGDIOBJ oldFormFont = form.Font();
    const HGDIOBJ oldOwnFont = FontOf(form.Own);
    ASSERT_EQ(FontOf(form.Fail), oldFormFont);

    // Windows suggests the frame for the new DPI; it need not be the one the
    // form would compute from its design.
    const RECT suggested{30, 40, 30 + tk::ScaleValue(300, higher) + 17, 40 + tk::ScaleValue(100, higher) + 45};
    ChangeDpi(form, higher, suggested);

    const RECT frame = FrameOf(form);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    EXPECT_EQ(frame.right, suggested.right);
    EXPECT_EQ(frame.bottom, suggested.bottom);
    EXPECT_TRUE(form.Probe.watchedFontAlive) << "a control's font was freed while the control still had it";
    EXPECT_EQ(FontOf(form.Fail), form.Font());
    EXPECT_EQ(FontOf(form.Pick), form.Font());
    EXPECT_EQ(GetObjectType(form.Font()), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetObjectType(FontOf(form.Own)), static_cast<DWORD>(OBJ_FONT));
    EXPECT_NE(FontOf(form.Own), form.Font());
    // Nothing is leaked: the old fonts are gone once every control has its new one.
    EXPECT_EQ(GetObjectType(oldFormFont), 0u);
    EXPECT_EQ(GetObjectType(oldOwnFont), 0u);
}

TEST_F(FormMessages, WindowIconsHaveTheSizesOfTheWindowsDpi)
{
    const auto icon = [&](WPARAM kind) {
        return reinterpret_cast<HICON>(SendMessageW(form.Handle(), WM_GETICON, kind, 0));
    };
    const int32_t dpi = form.Dpi();
    const HICON smallIcon = icon(ICON_SMALL);
    const HICON bigIcon = icon(ICON_BIG);
    EXPECT_EQ(IconWidth(smallIcon), MetricForDpi(SM_CXSMICON, dpi));
    EXPECT_EQ(IconWidth(bigIcon), MetricForDpi(SM_CXICON, dpi));

    const int32_t higher = dpi * 2;
    ChangeDpi(form, higher, FrameOf(form));
    EXPECT_EQ(IconWidth(icon(ICON_SMALL)), MetricForDpi(SM_CXSMICON, higher));
    EXPECT_EQ(IconWidth(icon(ICON_BIG)), MetricForDpi(SM_CXICON, higher));
    EXPECT_GT(MetricForDpi(SM_CXSMICON, higher), MetricForDpi(SM_CXSMICON, dpi));
    // The icons of the old DPI are destroyed once the window has the new ones.
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(smallIcon, &info));
    EXPECT_FALSE(GetIconInfo(bigIcon, &info));
}

TEST_F(FormMessages, ControlTextKeepsAnUnpairedSurrogate)
{
    // A file name as Windows may hand it over, shown and read back whole.
    form.Status.SetCaption("C:\\lone \xED\xA0\x80.bin");
    wchar_t shown[32] = {};
    GetWindowTextW(form.Status.Handle(), shown, 32);
    EXPECT_EQ(std::wstring(shown), L"C:\\lone \xD800.bin");
    EXPECT_EQ(form.Status.Caption(), "C:\\lone \xED\xA0\x80.bin");
}

} // namespace
