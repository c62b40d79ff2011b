// Where the settings file lives, its sections and keys, and the language
// files: their folder, their names and the texts read from them.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

inline constexpr const char* kSettingsFileName = "quarix.ini";
inline constexpr const char* kSectionHash = "HASH";
inline constexpr const char* kKeySelect = "Select";
inline constexpr const char* kKeyLang = "LANG";
inline constexpr const char* kSectionPosition = "POSITION";
inline constexpr const char* kKeyTop = "TOP";
inline constexpr const char* kKeyLeft = "left";
inline constexpr const char* kSectionMain = "MAIN";
inline constexpr const char* kDefaultLanguage = "EN";
inline constexpr int32_t kDefaultSelect = 10;

// The settings file, decided anew at every access: quarix.ini in the
// program folder (the running program's own, ending in the separator) when
// it exists there, else LOCALAPPDATA\quarix\quarix.ini.
std::string SettingsFilePath(const std::string& programFolder);
std::string SettingsFilePathFor(const std::string& programFolder, const std::string& localAppData);

// The language folder "lang" in the program folder, ending in the separator,
// and the file of a language in it: its name in lower case + ".ini".
std::string LanguageFolder(const std::string& programFolder);
std::string LanguageFilePath(const std::string& programFolder, const std::string& languageName);

// Appends the base names of the "*.ini" files of `folder`; a folder is no
// language.
void ListLanguageFiles(const std::string& folder, std::vector<std::string>& list);

// Language files are only texts: one that exists but cannot be read (another
// program holds it, it is a device) gives the built-in texts, as a missing
// one does. Its error goes to `*error` when the caller asks for it, to be
// reported; nothing else of the program depends on the file.

// The captions of section MAIN, in the order the main window sets them.
struct TCaptionKey {
    const char* key;
    const char* builtIn;
};
inline constexpr int32_t kMainCaptionCount = 13;
inline constexpr std::array<TCaptionKey, kMainCaptionCount> kMainCaptionKeys = {{
    {"Open", "&Open"},
    {"Clipboard", "-> C&lipboard"},
    {"Clipboard", "<- &Clipboard"},
    {"Compare", "C&ompare"},
    {"Virusscan", "&Virusscan"},
    {"Calchash", "C&alc hash"},
    {"About", "&About"},
    {"Close", "Clo&se"},
    {"CONTEXT", " -> C&ontextmenu"},
    {"File", "File"},
    {"Hash", "Hash"},
    {"Hash", "Hash"},
    {"TRANSLATE", "unknown"},
}};
std::array<std::string, kMainCaptionCount> ReadMainCaptions(const std::string& languageFile,
                                                            std::exception_ptr* error = nullptr);

// Messages of section Program.
inline constexpr const char* kSectionProgram = "Program";
inline constexpr TCaptionKey kMsgHashError = {"WARNINGhasherror", "WARNING hash error"};
inline constexpr TCaptionKey kMsgHashOk = {"Hashok", "Hash OK"};
inline constexpr TCaptionKey kMsgAddContext = {
    "Addcontext", "So that you can easily check any file.You must start this program as admin"};
inline constexpr TCaptionKey kMsgRestart = {"Prorestart", "For changes, please restart"};
std::string ReadProgramMessage(const std::string& languageFile, const TCaptionKey& message,
                               std::exception_ptr* error = nullptr);

// The about window's texts of section ABOUT; Info2 is a pattern whose two
// "%s" become line breaks.
inline constexpr const char* kSectionAbout = "ABOUT";
inline constexpr const char* kMakerSite = "https://www.quarix.example";
extern const std::string kBuiltInInfo2;
struct TAboutTexts {
    std::string info1;
    std::string info2Pattern; // as the file has it: AboutInfo2Text makes the text
};
// A bad Info2 is no reason to lose Info1: the pattern is only read here.
TAboutTexts ReadAboutTexts(const std::string& languageFile, std::exception_ptr* error = nullptr);
// Info2's text from its pattern; raises EConvertError when it is no valid pattern.
std::string AboutInfo2Text(const std::string& pattern);

// Fills the "%s" of `pattern` with `args` in order; "%%" is a percent sign.
// Any other conversion, or more "%s" than arguments, raises EConvertError:
// patterns come from language files and are never handed to printf.
std::string FormatTextPattern(const std::string& pattern, const std::vector<std::string>& args);
