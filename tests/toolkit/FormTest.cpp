// Forms with every kind of control, worked from outside by the GUI driver as
// a user would, and from inside through the toolkit's own calls.
#include "DriverSession.h"

#include "platform/Exception.h"
#include "platform/Unicode.h"
#include "toolkit/Toolkit.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <fstream>
#include <memory>

namespace {

using tk::TRect;

// A gtest environment, so its SetUp runs once before any test of the binary, the form fixtures
// included. High DPI is switched on before Initialize, and every form a test builds comes after
// both calls.
class TToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        tk::Application().EnableHighDpi();
        tk::Application().Initialize();
    }
};

// The pointer is kept only so the registration happens during static initialisation. gtest owns
// the environment passed to AddGlobalTestEnvironment and deletes it itself.
const auto* const environment = testing::AddGlobalTestEnvironment(new TToolkitEnvironment);

// A dialog-bordered form that TProbeForm shows modally from its Modal button. Its Ok button calls
// Close, which lets ShowModal return in the Modal handler.
class TModalForm : public tk::TForm {
public:
    TModalForm()
        : TForm(
              {.caption = "Toolkit modal", .clientWidth = 200, .clientHeight = 80, .border = tk::TBorderStyle::Dialog})
    {
        Ok.OnClick = [this] { Close(); };
    }
    tk::TButton Ok{*this, {.caption = "&Ok", .left = 60, .top = 30, .width = 75, .height = 25}};
};

// One form with each kind of control the tests work. The handlers leave their traces in Status,
// clicks and changes, which the tests read back. Fail raises a library exception with a known
// message, and Odd raises a plain int, which the error box shows as "Unknown error".
class TProbeForm : public tk::TForm {
public:
    TProbeForm() : TForm({.caption = "Toolkit probe", .clientWidth = 400, .clientHeight = 220})
    {
        // The pre-increment makes the first click show "Clicked 1". Two clicks, as in
        // DriverReadsSetsAndClicksLikeAUser, show "Clicked 2".
        Count.OnClick = [this] { Status.SetCaption("Clicked " + std::to_string(++clicks)); };
        Fail.OnClick = [] { throw EFOpenError("Cannot open file \"gone.bin\""); };
        Odd.OnClick = [] { throw 42; };
        // Input gets the chosen path, or "cancelled" when Execute returns false, so a driver
        // script can tell the two outcomes apart by reading Edit 1.
        Browse.OnClick = [this] {
            if (Dialog.Execute())
                Input.SetText(Dialog.FileName());
            else
                Input.SetText("cancelled");
        };
        Modal.OnClick = [this] {
            modal.ShowModal();
            Status.SetCaption("Modal done");
        };
        Pick.OnChange = [this] { changes.push_back("Pick " + Pick.Text()); };
        Language.OnChange = [this] { changes.push_back("Language " + Language.Text()); };
        // Two entries differ only by a trailing space. The text cases below use them: "blake2b
        // 384" finds index 2, because case is ignored, while "Blake2B 384 " finds only index 0,
        // because spaces are not trimmed.
        Pick.SetItems({"Blake2B 384 ", "MD5", "Blake2B 384"});
        Language.SetItems({"DE", "EN"});
    }

    // Declaration order is the tab order: TabWalksTheDeclarationOrderAndAltLetterClicks expects
    // Count through Language, then Count again. The "&" letter is the Alt key, so Alt+C clicks
    // Count.
    tk::TButton Count{*this, {.caption = "&Count", .left = 8, .top = 8, .width = 75, .height = 25}};
    tk::TButton Fail{*this, {.caption = "&Fail", .left = 83, .top = 8, .width = 75, .height = 25}};
    tk::TButton Odd{*this, {.caption = "O&dd", .left = 158, .top = 8, .width = 75, .height = 25}};
    tk::TButton Browse{*this, {.caption = "&Browse", .left = 233, .top = 8, .width = 75, .height = 25}};
    tk::TButton Modal{*this, {.caption = "&Modal", .left = 308, .top = 8, .width = 75, .height = 25}};
    // With autoSize the design width of 20 gives way to the caption's measure:
    // AutoSizeFitsTheCaption expects a width above 150 scaled units, with the height kept at 25.
    tk::TButton Wide{*this,
                     {.caption = "-> A much longer caption than fits",
                      .left = 8,
                      .top = 40,
                      .width = 20,
                      .height = 25,
                      .autoSize = true}};
    tk::TEdit Input{*this, {.left = 8, .top = 72, .width = 380, .height = 23}};
    // Read-only with the text "fixed". The driver reads it as Edit 2, and pasting into it leaves
    // the text unchanged.
    tk::TEdit Shown{*this, {.caption = "fixed", .left = 8, .top = 100, .width = 200, .height = 23, .readOnly = true}};
    // The List style takes only its entries: an unknown text clears the index and shows "". The
    // ReadOnlyText style of Language keeps any text it is given, for example "fr" with index -1.
    tk::TComboBox Pick{*this, {.left = 8, .top = 130, .width = 144, .height = 23}, tk::TComboStyle::List};
    tk::TComboBox Language{*this, {.left = 160, .top = 130, .width = 100, .height = 23}, tk::TComboStyle::ReadOnlyText};
    tk::TLabel Status{*this, {.caption = "Ready", .left = 8, .top = 170}};
    tk::TLabel Wrapped{*this,
                       {.caption = "A label that wraps",
                        .left = 200,
                        .top = 170,
                        .width = 60,
                        .height = 40,
                        .wordWrap = true,
                        .fontHeight = 16}};
    // With noPrefix the "&" is drawn as a character. ALabelOfDataIsMeasuredWithItsAmpersands
    // checks that the auto-size measures it the same way.
    tk::TLabel Named{*this, {.caption = "Tom & Jerry", .left = 270, .top = 170, .noPrefix = true}};
    tk::TOpenDialog Dialog{{.filter = "All files|*.*|Exe|*.exe;*.dll",
                            .readOnlyChecked = true,
                            .fileMustExist = true,
                            .resizable = true,
                            .detailView = true}};

    TModalForm modal;
    int32_t clicks = 0;
    std::vector<std::string> changes;
};

// Each test gets a fresh TProbeForm. It is shown and the queued messages are handled first, so the
// form is up before any script runs.
class ToolkitForm : public testing::Test {
protected:
    void SetUp() override
    {
        form.Show();
        tk::Application().ProcessMessages();
    }

    // Runs the script and expects it to succeed with `expected` as its output.
    void Drive(const std::string& script, const std::string& expected)
    {
        // RunDriver starts the driver and finishes it in one call, so this thread keeps handling
        // the form's messages while the script clicks it. The driver's errors are printed only
        // when its exit code is not 0.
        const TDriverResult result = RunDriver(script);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.output, expected);
    }

    TProbeForm form;
};

TEST_F(ToolkitForm, DriverReadsSetsAndClicksLikeAUser)
{
    // Trace: Edit 2 is Shown, giving "fixed". The doubled quotes in settext arrive as single
    // quotes in Input. Clicking &Count and Button 1 gives two clicks, so Static 1 reads "Clicked
    // 2". enabled prints "1", and the title "Toolkit pro" still finds the window and prints its
    // full title.
    Drive("text \"Toolkit probe\" Edit 2\n"
          "settext \"Toolkit probe\" Edit 1 \"Grüße ✓ \"\"quoted\"\"\"\n"
          "click \"Toolkit probe\" Button &Count\n"
          "click \"Toolkit probe\" Button 1\n"
          "text \"Toolkit probe\" Static 1\n"
          "enabled \"Toolkit probe\" Button Fail\n"
          "title \"Toolkit pro\"\n",
          "fixed\nClicked 2\n1\nToolkit probe\n");
    EXPECT_EQ(form.Input.Text(), "Grüße ✓ \"quoted\"");
    EXPECT_EQ(form.clicks, 2);
    EXPECT_TRUE(form.Shown.ReadOnly());
    EXPECT_FALSE(form.Input.ReadOnly());

    // Once Fail is disabled, the same query prints "0". The non-ASCII caption comes back whole
    // through the driver.
    form.Fail.SetEnabled(false);
    form.Status.SetCaption("Ünïcode");
    Drive("enabled \"Toolkit probe\" Button &Fail\ntext \"Toolkit probe\" Static 1\n", "0\nÜnïcode\n");
}

// Trace with three entries: setting 3, -2 or 75 is out of range and keeps the index before it (1
// stays 1, 2 stays 2). Setting -1 clears the index, and 0 selects the first entry.
TEST_F(ToolkitForm, ListIndexAndTextFollowTheirRulesWithoutChangeEvents)
{
    tk::TComboBox& pick = form.Pick;
    const struct {
        int32_t set;
        int32_t expected;
    } indexCases[] = {{1, 1}, {3, 1}, {-2, 1}, {2, 2}, {75, 2}, {-1, -1}, {0, 0}};
    for (const auto& c : indexCases) {
        pick.SetItemIndex(c.set);
        EXPECT_EQ(pick.ItemIndex(), c.expected) << "after setting " << c.set;
    }
    const struct {
        const char* text;
        int32_t expected;
        const char* shown;
    } textCases[] = {
        {"md5", 1, "MD5"}, {"blake2b 384", 2, "Blake2B 384"}, {"Blake2B 384 ", 0, "Blake2B 384 "}, {"nothing", -1, ""},
        {"MD5 ", -1, ""},
    };
    // Each SetText either selects the first matching entry and shows that entry's own spelling,
    // or, with no match, gives -1 and "".
    for (const auto& c : textCases) {
        pick.SetText(c.text);
        EXPECT_EQ(pick.ItemIndex(), c.expected) << c.text;
        EXPECT_EQ(pick.Text(), c.shown) << c.text;
    }
    // The drop-down with read-only text shows what it was given, entry or not.
    form.Language.SetText("fr");
    EXPECT_EQ(form.Language.ItemIndex(), -1);
    EXPECT_EQ(form.Language.Text(), "fr");
    form.Language.SetText("en");
    EXPECT_EQ(form.Language.ItemIndex(), 1);
    EXPECT_EQ(form.Language.Text(), "en");
    EXPECT_EQ(pick.Items(), (std::vector<std::string>{"Blake2B 384 ", "MD5", "Blake2B 384"}));
    // None of the calls above fired an OnChange, because they were made by the program and not by
    // a user.
    EXPECT_TRUE(form.changes.empty());
}

// Language holds "fr", which is no entry, before the script runs. Selecting its entry 0 still
// fires OnChange with the entry's text, "DE". Pick gets index 1 ("MD5"), and count prints its 3
// entries.
TEST_F(ToolkitForm, UserSelectionFiresChangeWithTheNewText)
{
    form.Language.SetText("fr");
    Drive("select \"Toolkit probe\" ComboBox 1 1\n"
          "select \"Toolkit probe\" ComboBox 2 0\n"
          "index \"Toolkit probe\" ComboBox 1\n"
          "text \"Toolkit probe\" ComboBox 2\n"
          "count \"Toolkit probe\" ComboBox 1\n",
          "1\nDE\n3\n");
    EXPECT_EQ(form.changes, (std::vector<std::string>{"Pick MD5", "Language DE"}));
}

// Trace: the box shows the exception's message and the application's title, and its control with
// ID 3 (IDABORT) reads "&Abort". The int thrown by Odd shows as "Unknown error". After OK the form
// keeps working: Count still prints "Clicked 1".
TEST_F(ToolkitForm, ErrorBoxShowsTheMessageAndOkGoesOn)
{
    Drive("click \"Toolkit probe\" Button &Fail\n"
          "msgtext box:\"Toolkit probe\"\n"
          "title box:\"Toolkit probe\"\n"
          "text box:\"Toolkit probe\" Button #3\n"
          "press box:\"Toolkit probe\" OK\n"
          "waitgone box:\"Toolkit probe\"\n"
          "click \"Toolkit probe\" Button Odd\n"
          "msgtext box:\"Toolkit probe\"\n"
          "press box:\"Toolkit probe\" OK\n"
          "click \"Toolkit probe\" Button &Count\n"
          "text \"Toolkit probe\" Static 1\n",
          "Cannot open file \"gone.bin\"\n" + tk::Application().Title() + "\n&Abort\nUnknown error\nClicked 1\n");
    EXPECT_FALSE(tk::Application().Terminated());
}

// Escape and the close command both end the box the way OK does, not Abort: the next Count click
// works and the application is not terminated.
TEST_F(ToolkitForm, EscapeAndTheCloseButtonOfTheErrorBoxGoOnAsOk)
{
    Drive("click \"Toolkit probe\" Button &Fail\n"
          "key box:\"Toolkit probe\" Escape\n"
          "waitgone box:\"Toolkit probe\"\n"
          "click \"Toolkit probe\" Button &Fail\n"
          "syscommand box:\"Toolkit probe\" close\n"
          "waitgone box:\"Toolkit probe\"\n"
          "click \"Toolkit probe\" Button &Count\n"
          "text \"Toolkit probe\" Static 1\n",
          "Clicked 1\n");
    EXPECT_FALSE(tk::Application().Terminated());
}

// A timer of the thread that raises while the first error box is up: the
// second box comes from that box's own message loop, as a failing session
// end does. The driver starts here, so that it sees both boxes from the
// first: the inner one above the outer one.
std::unique_ptr<TDriverSession> nestedBoxesDriver;

// A thread timer, since it has no window. Its WM_TIMER is dispatched by the loop of the outer
// error box, so the Guard below raises while that box is up. KillTimer comes first, so the
// callback runs only once.
void CALLBACK RaiseInsideTheErrorBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    nestedBoxesDriver = std::make_unique<TDriverSession>("msgtext box:\"Toolkit probe\"\n"
                                                         "text box:\"Toolkit probe\" Button 2\n"
                                                         "press box:\"Toolkit probe\" OK\n"
                                                         "msgtext box:\"Toolkit probe\"\n"
                                                         "text box:\"Toolkit probe\" Button 2\n"
                                                         "press box:\"Toolkit probe\" OK\n"
                                                         "waitgone box:\"Toolkit probe\"\n");
    // Guard shows the inner box and returns only after it is dismissed. The outer box then returns
    // to its own loop, which is still waiting for the driver's second OK.
    tk::Application().Guard([] { throw EOSError("Unable to write to inner.ini", 32); });
}

// The Cancel button of the thread's dialog, looked at from inside; then the
// dialog ends as Cancel does, whatever its buttons have become.
std::wstring laterCancelButton;

// EnumThreadWindows callback. It skips each window that is hidden or not of the standard dialog
// class "#32770". At the first match it stores the handle through `found` and returns FALSE, which
// stops the enumeration.
BOOL CALLBACK FindThreadDialog(HWND window, LPARAM found)
{
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring_view(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Runs from the message loop of MessageBoxW below. Until the box is shown it returns with the
// timer still set, so the callback comes again. Once the box is found, EndDialog with IDCANCEL
// makes MessageBoxW return IDCANCEL, whatever its buttons read.
void CALLBACK LookAtTheLaterDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindThreadDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return; // not shown yet: the timer comes again
    KillTimer(nullptr, timer);
    wchar_t text[32] = {};
    // Without a Cancel button, `text` stays empty, so laterCancelButton holds only the marker, and
    // the comparison in the test prints that marker.
    if (const HWND cancel = GetDlgItem(dialog, IDCANCEL))
        GetWindowTextW(cancel, text, 32);
    else
        laterCancelButton = L"(no Cancel button)";
    laterCancelButton += text;
    EndDialog(dialog, IDCANCEL);
}

// The zero-delay timer set inside the outer Guard fires in the outer box's loop. The inner box
// therefore comes first in the output, and each box's second button reads "&Abort". The later
// MessageBoxW then shows that this button text is not carried into other dialogs.
TEST_F(ToolkitForm, NestedErrorBoxesHaveAnAbortButtonEachAndLeaveNoneBehind)
{
    tk::Application().Guard([] {
        SetTimer(nullptr, 0, 0, RaiseInsideTheErrorBox);
        throw EFOpenError("Cannot open file \"outer.bin\". Sharing violation.");
    });
    // If this fails, the timer never ran inside the outer box, and no driver exists to finish.
    ASSERT_TRUE(nestedBoxesDriver);
    const TDriverResult result = nestedBoxesDriver->Finish();
    nestedBoxesDriver.reset();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, "Unable to write to inner.ini\n&Abort\n"
                             "Cannot open file \"outer.bin\". Sharing violation.\n&Abort\n");
    EXPECT_FALSE(tk::Application().Terminated());

    // A dialog after both boxes (the file dialog, any box) keeps its Cancel.
    SetTimer(nullptr, 0, 0, LookAtTheLaterDialog);
    const std::wstring title = Utf8ToWide(tk::Application().Title());
    EXPECT_EQ(MessageBoxW(form.Handle(), L"Later", title.c_str(), MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(WideToUtf8(laterCancelButton), "Cancel");
}

// A second CoInitializeEx on a thread that is already a single-threaded apartment fails with
// RPC_E_CHANGED_MODE. Because the call does not succeed, it needs no matching CoUninitialize.
TEST(ToolkitCom, InitializeEntersASingleThreadedApartment)
{
    // The shell's extensions in the file dialog and in ShellExecute need it.
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    EXPECT_TRUE(type == APTTYPE_MAINSTA || type == APTTYPE_STA) << type;
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
}

// The session must exist before ShowMessage, which blocks in its box until the script presses OK.
// The box's title is the application's title.
TEST_F(ToolkitForm, OkMessageBoxCarriesTheApplicationTitle)
{
    TDriverSession driver(
        "msgtext box:\"Toolkit probe\"\ntitle box:\"Toolkit probe\"\npress box:\"Toolkit probe\" OK\n");
    tk::ShowMessage("Hash OK");
    const TDriverResult result = driver.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, "Hash OK\n" + tk::Application().Title() + "\n");
    EXPECT_EQ(tk::Application().Title(), "quarix_toolkit_tests");
}

// The click blocks inside ShowModal until the script clicks Ok. waitgone makes sure the modal form
// is gone before Status is read. The owner form must be enabled again afterwards.
TEST_F(ToolkitForm, ModalFormReturnsWhenClosed)
{
    Drive("click \"Toolkit probe\" Button &Modal\n"
          "click \"Toolkit modal\" Button &Ok\n"
          "waitgone \"Toolkit modal\"\n"
          "text \"Toolkit probe\" Static 1\n",
          "Modal done\n");
    EXPECT_FALSE(form.modal.Visible());
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));
}

// The file is written first because the dialog is built with fileMustExist. The first Browse
// accepts the path and the second one cancels. Input therefore ends as "cancelled", while FileName
// keeps the path from the accepted run.
TEST_F(ToolkitForm, FileDialogGivesTheChosenUnicodePath)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::string path = WideToUtf8(temp) + "Prüfung ✓.bin";
    std::ofstream(Utf8ToWide(path).c_str()) << "x";
    Drive("click \"Toolkit probe\" Button &Browse\n"
          "settext box:\"Toolkit probe\" ComboBoxEx32 #1148 \"" +
              path +
              "\"\n"
              "press box:\"Toolkit probe\" OK\n"
              "waitgone box:\"Toolkit probe\"\n"
              "click \"Toolkit probe\" Button &Browse\n"
              "press box:\"Toolkit probe\" CANCEL\n"
              "waitgone box:\"Toolkit probe\"\n"
              "text \"Toolkit probe\" Edit 1\n",
          "cancelled\n");
    DeleteFileW(Utf8ToWide(path).c_str());
    EXPECT_EQ(form.Dialog.FileName(), path);
}

// Trace: the driver reads the text the test put on the clipboard and writes its own, which then
// pastes into Input. Pasting into the read-only Shown leaves "fixed".
TEST_F(ToolkitForm, ClipboardCarriesUnicodeBothWays)
{
    tk::SetClipboardText("Grüße ✓ 0123");
    Drive("getclip\nsetclip \"abc ✓ def\"\n", "Grüße ✓ 0123\n");
    EXPECT_EQ(tk::ClipboardText(), "abc ✓ def");
    form.Input.SetText("old");
    form.Input.Clear();
    form.Input.PasteFromClipboard();
    EXPECT_EQ(form.Input.Text(), "abc ✓ def");
    form.Shown.PasteFromClipboard();
    EXPECT_EQ(form.Shown.Text(), "fixed");
}

// The labels have no place in the tab cycle: after Language it wraps back to Count. Bit 29 of
// lParam marks Alt as held down, so WM_SYSCHAR 'c' is taken as Alt+C and clicks Count once.
TEST_F(ToolkitForm, TabWalksTheDeclarationOrderAndAltLetterClicks)
{
    const std::vector<HWND> expected = {form.Count.Handle(),    form.Fail.Handle(),  form.Odd.Handle(),
                                        form.Browse.Handle(),   form.Modal.Handle(), form.Wide.Handle(),
                                        form.Input.Handle(),    form.Shown.Handle(), form.Pick.Handle(),
                                        form.Language.Handle(), form.Count.Handle()};
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_EQ(GetNextDlgTabItem(form.Handle(), expected[i], FALSE), expected[i + 1]) << i;

    form.Input.SetFocus();
    PostMessageW(form.Input.Handle(), WM_SYSCHAR, L'c', 1 << 29);
    tk::Application().ProcessMessages();
    EXPECT_EQ(form.clicks, 1);
}

// The environment variable lets a run on a machine with a known scaling also check the DPI itself.
TEST_F(ToolkitForm, ControlsSitAtTheirDesignScaledToTheDpi)
{
    const int32_t dpi = form.Dpi();
    if (const char* expected = std::getenv("QUARIX_TOOLKIT_EXPECT_DPI")) {
        EXPECT_EQ(dpi, std::atoi(expected));
    }
    EXPECT_EQ(form.Count.BoundsRect(), tk::ScaleRect({8, 8, 75, 25}, dpi));
    EXPECT_EQ(form.Input.BoundsRect(), tk::ScaleRect({8, 72, 380, 23}, dpi));
    EXPECT_EQ(form.Wrapped.BoundsRect(), tk::ScaleRect({200, 170, 60, 40}, dpi));
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, tk::ScaleValue(400, dpi));
    EXPECT_EQ(client.bottom, tk::ScaleValue(220, dpi));

    // A move to a monitor of 1.5 times the DPI: every rectangle, the frame and the font follow.
    LOGFONTW before{};
    GetObjectW(form.Font(), sizeof(before), &before);
    // Integer arithmetic: 96 gives 144 and 120 gives 180.
    const int32_t higher = dpi * 3 / 2;
    // The frame Windows suggests: the scaled client area in borders (here the
    // present ones: wine draws every frame at the system's DPI).
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    // The border sizes come from the present frame minus the client area, so the suggested frame
    // holds exactly the scaled client area.
    const int32_t borderWidth = (frame.right - frame.left) - client.right;
    const int32_t borderHeight = (frame.bottom - frame.top) - client.bottom;
    RECT suggested{10, 20, 10 + tk::ScaleValue(400, higher) + borderWidth,
                   20 + tk::ScaleValue(220, higher) + borderHeight};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(higher, higher), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.Dpi(), higher);
    EXPECT_EQ(form.Count.BoundsRect(), tk::ScaleRect({8, 8, 75, 25}, higher));
    EXPECT_EQ(form.Pick.BoundsRect().left, tk::ScaleValue(8, higher));
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, tk::ScaleValue(400, higher));
    EXPECT_EQ(form.Left(), 10);
    EXPECT_EQ(form.Top(), 20);
    LOGFONTW after{};
    GetObjectW(form.Font(), sizeof(after), &after);
    // The font height grows by the same factor of 1.5, allowing 1 pixel for rounding.
    EXPECT_NEAR(std::abs(after.lfHeight), std::abs(before.lfHeight) * 1.5, 1.0);
}

// Wide and Status are auto-sized from their captions: an empty caption gives Status a width of 0.
// Wrapped is not auto-sized and keeps its design rectangle.
TEST_F(ToolkitForm, AutoSizeFitsTheCaption)
{
    const int32_t longWidth = form.Wide.BoundsRect().width;
    EXPECT_GT(longWidth, tk::ScaleValue(150, form.Dpi()));
    form.Wide.SetCaption("&x");
    EXPECT_LT(form.Wide.BoundsRect().width, tk::ScaleValue(50, form.Dpi()));
    EXPECT_EQ(form.Wide.BoundsRect().height, tk::ScaleValue(25, form.Dpi()));

    const int32_t readyWidth = form.Status.BoundsRect().width;
    EXPECT_GT(readyWidth, 0);
    form.Status.SetCaption("Calc time:  1:05 min/sec");
    EXPECT_GT(form.Status.BoundsRect().width, 2 * readyWidth);
    form.Status.SetCaption("");
    EXPECT_EQ(form.Status.BoundsRect().width, 0);
    // A fixed label keeps its design rectangle whatever its caption.
    form.Wrapped.SetCaption("A much longer text that wraps onto more lines");
    EXPECT_EQ(form.Wrapped.BoundsRect(), tk::ScaleRect({200, 170, 60, 40}, form.Dpi()));
}

TEST_F(ToolkitForm, ALabelOfDataIsMeasuredWithItsAmpersands)
{
    // Shown with SS_NOPREFIX, "&" takes room of its own: the auto-size
    // measures the text the same way, or its end would be cut off.
    EXPECT_NE(GetWindowLongPtrW(form.Named.Handle(), GWL_STYLE) & SS_NOPREFIX, 0);
    const std::wstring text = L"Tom & Jerry";
    const HDC dc = GetDC(form.Named.Handle());
    const HGDIOBJ previous = SelectObject(dc, form.Font());
    RECT whole{}, prefixed{};
    // Measured with DT_NOPREFIX, "&" counts as a character. Without it, "&" is an underline marker
    // and takes no room, so the first rectangle is the wider one.
    DrawTextW(dc, text.c_str(), static_cast<int32_t>(text.size()), &whole, DT_CALCRECT | DT_NOPREFIX);
    DrawTextW(dc, text.c_str(), static_cast<int32_t>(text.size()), &prefixed, DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(form.Named.Handle(), dc);
    EXPECT_GT(whole.right, prefixed.right);
    EXPECT_EQ(form.Named.BoundsRect().width, whole.right - whole.left);
}

// SetCaption leaves an area to repaint. Repaint paints it at once, so neither the label nor the
// form has anything left to paint.
TEST_F(ToolkitForm, RepaintLeavesNothingToPaint)
{
    form.Status.SetCaption("Please wait...");
    EXPECT_TRUE(GetUpdateRect(form.Status.Handle(), nullptr, FALSE));
    form.Repaint();
    EXPECT_FALSE(GetUpdateRect(form.Status.Handle(), nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(form.Handle(), nullptr, FALSE));
}

TEST_F(ToolkitForm, PositionIsSetReadAndCentred)
{
    form.SetLeft(50);
    form.SetTop(60);
    EXPECT_EQ(form.Left(), 50);
    EXPECT_EQ(form.Top(), 60);
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    // The pos command prints left, top, width and height. Width and height are those of the whole
    // frame.
    Drive("pos \"Toolkit probe\"\n",
          "50 60 " + std::to_string(frame.right - frame.left) + " " + std::to_string(frame.bottom - frame.top) + "\n");
    form.CentreOnDesktop();
    RECT desktop{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    // Worked number: with a work area 1920 wide starting at 0 and a frame 600 wide, the left edge
    // is (1920 - 600) / 2 = 660.
    EXPECT_EQ(form.Left(), desktop.left + (desktop.right - desktop.left - (frame.right - frame.left)) / 2);
    EXPECT_EQ(form.Top(), desktop.top + (desktop.bottom - desktop.top - (frame.bottom - frame.top)) / 2);
    const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    // The style has a system menu and a minimise box, but no maximise box and no sizing frame.
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), WS_SYSMENU | WS_MINIMIZEBOX);
}

// The last two: the first makes its form the application's main form, the
// second ends the application's loop.
class THalfBuiltForm : public tk::TForm {
public:
    // OnCreate changes Status and then raises. The test expects the change to stay, the form to
    // stay hidden and the error to reach an error box.
    THalfBuiltForm() : TForm({.caption = "Toolkit creating", .clientWidth = 200, .clientHeight = 80})
    {
        OnCreate = [this] {
            Status.SetCaption("half built");
            throw std::runtime_error("List index out of bounds (80)");
        };
    }
    tk::TLabel Status{*this, {.caption = "design", .left = 8, .top = 8}};
};

TEST(ToolkitZErrors, CreationHandlerErrorIsShownAndTheFormStaysAsBuilt)
{
    TDriverSession driver("msgtext box:\"Toolkit creating\"\npress box:\"Toolkit creating\" OK\n");
    // CreateForm runs OnCreate, whose error box the script closes with OK. This form is the first
    // one made through CreateForm, so it becomes MainForm.
    auto* form = tk::Application().CreateForm<THalfBuiltForm>();
    const TDriverResult result = driver.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, "List index out of bounds (80)\n");
    EXPECT_EQ(form->Status.Caption(), "half built");
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(tk::Application().MainForm(), form);
}

TEST(ToolkitZErrors, AbortEndsTheProgram)
{
    // No fixture here, so the form is local. Abort ends the program: Terminated is set, WM_QUIT is
    // queued, and Run, meeting it, returns 1.
    TProbeForm form;
    form.Show();
    const TDriverResult result = RunDriver("click \"Toolkit probe\" Button &Fail\n"
                                           "press box:\"Toolkit probe\" Abort\n");
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(tk::Application().Terminated());
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(tk::Application().Run(), 1);
}

} // namespace
