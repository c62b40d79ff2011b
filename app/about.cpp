#include "app/about.h"

#include "app/Settings.h"
#include "app/Unit1.h"
#include "QuarixVersion.h"
#include "platform/Environment.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : TForm({.caption = "About", .clientWidth = 374, .clientHeight = 240, .border = tk::TBorderStyle::Dialog}),
      Label1(*this, {.caption = std::string("Quarix ") + QUARIX_VERSION_TEXT + " - file hash tool",
                     .left = 56,
                     .top = 8,
                     .width = 208,
                     .height = 15}),
      Label3(*this, {.caption = std::string("successor product from Kestrune\r\nBut donation are welcome. More infos "
                                            "on my site\r\n") +
                                kMakerSite,
                     .left = 24,
                     .top = 112,
                     .width = 326,
                     .height = 60,
                     .wordWrap = true,
                     .noPrefix = true})
{
    Button1.OnClick = [this] { Button1Click(&Button1); };
    Label2.OnClick = [this] { Label2Click(&Label2); };
    Label3.OnClick = [this] { Label3Click(&Label3); };
    OnCreate = [this] { FormCreate(this); };
}

namespace {

// The stored language. A settings file that cannot be read has just been
// shown in the error box by the main window's start, which then kept the
// built-in language: so does this window, without a second box.
std::string StoredLanguage()
{
    try {
        return TIniFile(SettingsFilePath(ExecutableFolder())).ReadString(kSectionHash, kKeyLang, kDefaultLanguage);
    } catch (const EStreamError&) {
        if (Form1 == nullptr || Form1->SettingsRead())
            throw;
        return kDefaultLanguage;
    }
}

} // namespace

void TForm2::FormCreate(tk::TForm*)
{
    std::exception_ptr error;
    const TAboutTexts texts = ReadAboutTexts(LanguageFilePath(ExecutableFolder(), StoredLanguage()), &error);
    ReportLanguageError(error);
    // Info1 first: an Info2 that is no valid pattern leaves only its own
    // label with the design text.
    Label2.SetCaption(texts.info1);
    Label3.SetCaption(AboutInfo2Text(texts.info2Pattern));
}

void TForm2::Button1Click(tk::TControl*) { Close(); }

void TForm2::Label2Click(tk::TControl*) {}

void TForm2::Label3Click(tk::TControl*) {}
