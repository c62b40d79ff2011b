#include "app/Unit1.h"

#include "app/ContextMenu.h"
#include "app/Digest.h"
#include "app/HashFactory.h"
#include "app/MainRules.h"
#include "app/Settings.h"
#include "app/about.h"
#include "QuarixVersion.h"
#include "platform/AsciiText.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"

#include <climits>
#include <vector>

TForm1* Form1 = nullptr;

namespace {

// A position key that is missing (or no number) keeps the design placement.
constexpr int32_t kNoPosition = INT32_MIN;

std::vector<std::string> CatalogueCaptions()
{
    std::vector<std::string> captions;
    for (const TCatalogueRow& row : Catalogue())
        captions.emplace_back(row.caption);
    return captions;
}

} // namespace

TForm1::TForm1()
    : TForm({.caption = std::string("Quarix ") + QUARIX_VERSION_TEXT,
             .clientWidth = 936,
             .clientHeight = 240,
             .border = tk::TBorderStyle::Single})
{
    ComboBox1.SetItems(CatalogueCaptions());
    ComboBox1.SetItemIndex(kMD5Row);

    Button1.OnClick = [this] { Button1Click(&Button1); };
    Button2.OnClick = [this] { Button2Click(&Button2); };
    Button3.OnClick = [this] { Button3Click(&Button3); };
    Button4.OnClick = [this] { Button4Click(&Button4); };
    Button5.OnClick = [this] { Button5Click(&Button5); };
    Button6.OnClick = [this] { Button6Click(&Button6); };
    Button7.OnClick = [this] { Button7Click(&Button7); };
    Button8.OnClick = [this] { Button8Click(&Button8); };
    Button9.OnClick = [this] { Button9Click(&Button9); };
    ComboBox1.OnChange = [this] { ComboBox1Change(&ComboBox1); };
    ComboBox2.OnChange = [this] { ComboBox2Change(&ComboBox2); };
    OnCreate = [this] { FormCreate(this); };
    OnClose = [this] {
        TCloseAction action = TCloseAction::caFree;
        // A close handler that fails (a settings file that cannot be written)
        // is reported in the error box; the window closes all the same.
        tk::Application().Guard([&] { FormClose(this, action); });
    };
}

void TForm1::FormCreate(tk::TForm*)
{
    const int32_t arguments = ParamCount();
    // File arguments are made absolute now, once: the open dialog changes
    // the current folder, and a relative name would then name another file.
    if (arguments == 1) {
        const std::string fileName = ExpandFileName(ParamStr(1));
        Datei.SetText(fileName);
        // A file that cannot be opened is named in the error box, and the
        // start goes on: the user's settings are applied (and saved at close)
        // whatever the file given.
        tk::Application().Guard([&] { ShowFileLine(fileName); });
    }

    std::string language;
    {
        const TIniFile settings(SettingsFilePath(ExecutableFolder()));
        ComboBox1.SetItemIndex(settings.ReadInteger(kSectionHash, kKeySelect, kDefaultSelect));
        language = settings.ReadString(kSectionHash, kKeyLang, kDefaultLanguage);
        LangCode = FirstCharacters(language, 5);
        const int32_t top = settings.ReadInteger(kSectionPosition, kKeyTop, kNoPosition);
        const int32_t left = settings.ReadInteger(kSectionPosition, kKeyLeft, kNoPosition);
        // A position whose title bar is out of reach (a monitor since
        // removed, a hand-edited file) keeps the centred placement.
        if (top != kNoPosition || left != kNoPosition)
            MoveOntoWorkArea(left != kNoPosition ? left : Left(), top != kNoPosition ? top : Top());
        settingsRead_ = true;
    }

    std::vector<std::string> languages;
    ListLanguageFiles(LanguageFolder(ExecutableFolder()), languages);
    ComboBox2.SetItems(languages);
    ComboBox2.SetText(language);

    if (UpperCaseAscii(language) != kDefaultLanguage)
        lang_main(language);

    if (arguments == 2) {
        ComboBox1.SetText(ParamStr(1));
        Datei.SetText(ExpandFileName(ParamStr(2)));
        Button2.Click();
    }
}

void TForm1::ShowFileLine(const std::string& fileName)
{
    const int64_t size = ProbeFileSize(fileName);
    if (FileExists(fileName))
        Label5.SetCaption(FileLineText(fileName, size));
}

void TForm1::Button1Click(tk::TControl*)
{
    if (!OpenDialog1.Execute())
        return;
    Datei.SetText(OpenDialog1.FileName());
    ShowFileLine(OpenDialog1.FileName());
}

void TForm1::Button2Click(tk::TControl*)
{
    hashin.Clear();
    const std::string fileName = Datei.Text();
    // A device or a pipe is no missing file: the calculation's open says
    // what it is.
    if (!FileExists(fileName) && !IsDeviceOrPipe(fileName))
        return;
    Label3.SetCaption("Please wait...");
    Repaint();
    const uint64_t start = TickCount64();
    try {
        hashin.SetText(DigestText(ComboBox1.ItemIndex(), fileName));
    } catch (...) {
        // Nothing is in progress any more once the error box shows why.
        Label3.SetCaption(kNoStatus);
        throw;
    }
    // The difference of the low 32 bits, as the signed count the text takes.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(TickCount64()) - static_cast<uint32_t>(start));
    Label3.SetCaption("Calc time:  " + MillisecondsToText(elapsed));
}

void TForm1::Button3Click(tk::TControl*) { tk::SetClipboardText(TrimAscii(hashin.Text())); }

void TForm1::Button4Click(tk::TControl*)
{
    hashout.Clear();
    hashout.PasteFromClipboard();
}

void TForm1::Button5Click(tk::TControl*)
{
    if (hashin.Text().empty() || hashout.Text().empty())
        return;
    const std::string differ = lang_string(kMsgHashError.key, kMsgHashError.builtIn);
    const std::string equal = lang_string(kMsgHashOk.key, kMsgHashOk.builtIn);
    tk::ShowMessage(SameDigest(hashin.Text(), hashout.Text()) ? equal : differ);
}

void TForm1::Button6Click(tk::TControl*) { Form2->ShowModal(); }

void TForm1::Button7Click(tk::TControl*) { Close(); }

void TForm1::Button8Click(tk::TControl*)
{
    const std::string address = VirusScanTarget(hashin.Text());
    // Shown: a browser that is not running yet starts with a visible window.
    if (!address.empty())
        ShellOpen(address, SW_SHOWNORMAL);
}

void TForm1::Button9Click(tk::TControl*)
{
    const std::string text = lang_string(kMsgAddContext.key, kMsgAddContext.builtIn);
    if (IsUserAdministrator())
        ToggleContextMenu(ExecutableFolder());
    else
        tk::ShowMessage(text + "\r\nPlease restart as admin");
}

void TForm1::ComboBox1Change(tk::TControl*)
{
    TIniFile(SettingsFilePath(ExecutableFolder())).WriteInteger(kSectionHash, kKeySelect, ComboBox1.ItemIndex());
    Button8.SetEnabled(ComboBox1.ItemIndex() == kMD5Row);
}

void TForm1::ComboBox2Change(tk::TControl*)
{
    TIniFile(SettingsFilePath(ExecutableFolder())).WriteString(kSectionHash, kKeyLang, ComboBox2.Text());
    tk::ShowMessage(lang_string(kMsgRestart.key, kMsgRestart.builtIn));
}

void TForm1::FormClose(tk::TForm*, TCloseAction&)
{
    // A start that could not read the settings never applied the stored
    // position: writing the window's one would replace it unseen.
    if (!settingsRead_)
        return;
    TIniFile settings(SettingsFilePath(ExecutableFolder()));
    settings.WriteInteger(kSectionPosition, kKeyTop, Top());
    settings.WriteInteger(kSectionPosition, kKeyLeft, Left());
}

void ReportLanguageError(std::exception_ptr error)
{
    static bool reported = false;
    if (!error || reported)
        return;
    reported = true;
    tk::Application().HandleException(error);
}

void TForm1::lang_main(const std::string& languageName)
{
    std::exception_ptr error;
    const auto captions = ReadMainCaptions(LanguageFilePath(ExecutableFolder(), languageName), &error);
    ReportLanguageError(error);
    tk::TControl* const targets[kMainCaptionCount] = {&Button1, &Button3, &Button4, &Button5, &Button8,
                                                      &Button2, &Button6, &Button7, &Button9, &Label1,
                                                      &Label2,  &Label4,  &Label6};
    for (size_t i = 0; i < captions.size(); ++i)
        targets[i]->SetCaption(captions[i]);
}

std::string TForm1::lang_string(const std::string& key, const std::string& builtIn)
{
    const std::string file = LanguageFilePath(ExecutableFolder(), LangCode);
    std::exception_ptr error;
    std::string text = ReadProgramMessage(file, {key.c_str(), builtIn.c_str()}, &error);
    ReportLanguageError(error);
    return text;
}
