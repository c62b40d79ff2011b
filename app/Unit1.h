// The main window: the file, the algorithm list, the computed and the
// expected digest, and the buttons that open, compute, copy, paste,
// compare, scan, add the context-menu entry, show the about window and close.
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>
#include <exception>
#include <string>

// The status line's text while it has no calculation time to show: at start
// and after a calculation that failed.
inline constexpr const char* kNoStatus = ".....";

// What closing does with the window; the close handler leaves it as it is.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm1 : public tk::TForm {
public:
    TForm1();

    // Controls in declaration order (creation and tab order); rectangles in
    // client pixels at 96 DPI.
    tk::TButton Button1{*this, {.caption = "&Open", .left = 768, .top = 9, .width = 55, .height = 25}};
    tk::TButton Button2{
        *this, {.caption = "&Calc hash", .left = 166, .top = 183, .width = 77, .height = 25, .autoSize = true}};
    tk::TButton Button3{
        *this, {.caption = "-> Clipboard", .left = 768, .top = 45, .width = 94, .height = 25, .autoSize = true}};
    tk::TButton Button4{
        *this, {.caption = "<- Clipboard", .left = 768, .top = 72, .width = 94, .height = 25, .autoSize = true}};
    tk::TButton Button5{*this,
                        {.caption = "&Compare", .left = 60, .top = 107, .width = 75, .height = 25, .autoSize = true}};
    tk::TButton Button6{*this,
                        {.caption = "&About", .left = 517, .top = 192, .width = 59, .height = 25, .autoSize = true}};
    tk::TButton Button7{*this,
                        {.caption = "&Close", .left = 725, .top = 192, .width = 55, .height = 25, .autoSize = true}};
    tk::TButton Button8{
        *this, {.caption = "&Virusscan", .left = 264, .top = 107, .width = 76, .height = 25, .autoSize = true}};
    tk::TButton Button9{*this, {.caption = "-> Contextmenu", .left = 312, .top = 192, .width = 120, .height = 25}};
    tk::TComboBox ComboBox1{
        *this, {.caption = "", .left = 16, .top = 183, .width = 144, .height = 23}, tk::TComboStyle::List};
    tk::TComboBox ComboBox2{
        *this, {.caption = "", .left = 624, .top = 107, .width = 100, .height = 23}, tk::TComboStyle::ReadOnlyText};
    tk::TEdit Datei{*this, {.caption = "", .left = 104, .top = 8, .width = 654, .height = 23, .readOnly = true}};
    tk::TEdit hashout{*this, {.caption = "", .left = 104, .top = 72, .width = 656, .height = 23}};
    tk::TEdit hashin{*this, {.caption = "", .left = 104, .top = 48, .width = 656, .height = 23}};
    tk::TLabel Label1{*this, {.caption = "File", .left = 27, .top = 17}};
    tk::TLabel Label2{*this, {.caption = "Hash", .left = 18, .top = 53}};
    tk::TLabel Label3{*this, {.caption = kNoStatus, .left = 166, .top = 161, .noPrefix = true}};
    tk::TLabel Label4{*this, {.caption = "Hash", .left = 16, .top = 80}};
    // Labels that show data (a file name, the translator's name) show "&" as it is.
    tk::TLabel Label5{*this, {.caption = "", .left = 16, .top = 144, .noPrefix = true}};
    tk::TLabel Label6{*this, {.caption = "Quarix team", .left = 8, .top = 216, .noPrefix = true}};
    tk::TOpenDialog OpenDialog1{{.filter = "All files|*.*|Exe|*.exe;*.dll|Archiv|*.zip;*.7z;*.rar",
                                 .readOnlyChecked = true,
                                 .fileMustExist = true,
                                 .resizable = true,
                                 .detailView = true}};

    void Button1Click(tk::TControl* sender);
    void Button2Click(tk::TControl* sender);
    void Button3Click(tk::TControl* sender);
    void Button4Click(tk::TControl* sender);
    void Button5Click(tk::TControl* sender);
    void Button6Click(tk::TControl* sender);
    void Button7Click(tk::TControl* sender);
    void Button8Click(tk::TControl* sender);
    void Button9Click(tk::TControl* sender);
    void ComboBox1Change(tk::TControl* sender);
    void ComboBox2Change(tk::TControl* sender);
    void FormClose(tk::TForm* sender, TCloseAction& action);
    void FormCreate(tk::TForm* sender);

    // Sets the captions from the language file of `languageName`.
    void lang_main(const std::string& languageName);
    // The message `key` of the language chosen at start, or `builtIn`.
    std::string lang_string(const std::string& key, const std::string& builtIn);

    // False when the start could not read the settings file: the error box
    // has said so, and the window keeps its design state.
    bool SettingsRead() const { return settingsRead_; }

private:
    // Shows the file's name and size in the file line.
    void ShowFileLine(const std::string& fileName);

    std::string LangCode; // the first five characters of the language name
    bool settingsRead_ = false; // the start has read the settings file (or found none)
};

extern TForm1* Form1;

// Shows the error of a language file that cannot be read in the error box,
// the first time in the run only: its texts are the built-in ones from then
// on, and the user has been told why.
void ReportLanguageError(std::exception_ptr error);
