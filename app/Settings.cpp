/*
 * Finds the settings and language files and reads the window texts. Each reader opens its language
 * file through TLanguageFile, which falls back to the built-in text when the file cannot be
 * opened. It can also hand back the stream error through an optional pointer. FormatTextPattern
 * expands the About window's second text, whose two %s marks become line breaks.
 */
#include "app/Settings.h"

#include "platform/AsciiText.h"
#include "platform/Environment.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/IniFile.h"

#include <optional>

const std::string kBuiltInInfo2 = std::string("successor product from Kestrune%sBut donation are welcome.%sMore infos "
                                              "on my site ") +
                                  kMakerSite;

std::string SettingsFilePath(const std::string& programFolder)
{
    return SettingsFilePathFor(programFolder, GetEnvironmentText("LOCALAPPDATA"));
}

std::string SettingsFilePathFor(const std::string& programFolder, const std::string& localAppData)
{
    const std::string beside = programFolder + kSettingsFileName;
    // A settings file beside the program takes precedence. Otherwise the per-user path is returned
    // whether or not it exists: "<LOCALAPPDATA>\quarix\" plus the file name.
    if (FileExists(beside))
        return beside;
    return localAppData + PathDelim + "quarix" + PathDelim + kSettingsFileName;
}

std::string LanguageFolder(const std::string& programFolder) { return programFolder + "lang" + PathDelim; }

std::string LanguageFilePath(const std::string& programFolder, const std::string& languageName)
{
    // The name is lower-cased, so "English" gives "<folder>lang" + PathDelim + "english.ini".
    return LanguageFolder(programFolder) + LowerCaseAscii(languageName) + ".ini";
}

void ListLanguageFiles(const std::string& folder, std::vector<std::string>& list)
{
    for (const TFolderEntry& entry : FindFolderEntries(folder, "*.ini")) {
        // A folder is no language whatever else its attributes say (hidden,
        // read-only, compressed, a link).
        if ((entry.attributes & faDirectory) != 0)
            continue;
        // Only the last extension is cut off: "de.old.ini" lists as "de.old".
        const size_t dot = entry.name.rfind('.');
        list.push_back(dot == std::string::npos ? entry.name : entry.name.substr(0, dot));
    }
}

namespace {

// A language file read whole; one that cannot be read has no texts, so every
// read gives its built-in text.
class TLanguageFile {
public:
    TLanguageFile(const std::string& fileName, std::exception_ptr* error)
    {
        // Only stream errors are caught; any other exception from opening passes to the caller. A
        // null error pointer simply drops the error.
        try {
            ini_.emplace(fileName);
        } catch (const EStreamError&) {
            if (error)
                *error = std::current_exception();
        }
    }

    std::string Read(std::string_view section, std::string_view key, std::string_view builtIn) const
    {
        return ini_ ? ini_->ReadString(section, key, builtIn) : std::string(builtIn);
    }

private:
    std::optional<TIniFile> ini_;
};

} // namespace

std::array<std::string, kMainCaptionCount> ReadMainCaptions(const std::string& languageFile, std::exception_ptr* error)
{
    const TLanguageFile language(languageFile, error);
    std::array<std::string, kMainCaptionCount> captions;
    // The captions and kMainCaptionKeys are indexed together, so the key table needs at least
    // kMainCaptionCount rows.
    for (size_t i = 0; i < captions.size(); ++i)
        captions[i] = language.Read(kSectionMain, kMainCaptionKeys[i].key, kMainCaptionKeys[i].builtIn);
    return captions;
}

std::string ReadProgramMessage(const std::string& languageFile, const TCaptionKey& message, std::exception_ptr* error)
{
    // Opens the language file afresh for each message read.
    return TLanguageFile(languageFile, error).Read(kSectionProgram, message.key, message.builtIn);
}

TAboutTexts ReadAboutTexts(const std::string& languageFile, std::exception_ptr* error)
{
    const TLanguageFile language(languageFile, error);
    TAboutTexts texts;
    // Info1 has no built-in text, so without a file it reads as empty.
    texts.info1 = language.Read(kSectionAbout, "Info1", "");
    texts.info2Pattern = language.Read(kSectionAbout, "Info2", kBuiltInInfo2);
    return texts;
}

// Both %s marks become CRLF; a pattern with a third %s raises SArgumentMissing.
std::string AboutInfo2Text(const std::string& pattern) { return FormatTextPattern(pattern, {"\r\n", "\r\n"}); }

std::string FormatTextPattern(const std::string& pattern, const std::vector<std::string>& args)
{
    std::string out;
    size_t next = 0;
    // Example: "a%%b%s" with {"X"} gives "a%bX". Arguments are used in order, one per %s.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        // A lone '%' at the end reads as '\0' and raises SInvalidFormat, as does any other letter
        // after '%'.
        const char conversion = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (conversion == '%') {
            out += '%';
        } else if (conversion == 's') {
            if (next >= args.size())
                throw EConvertError(Format(SArgumentMissing, {pattern}));
            out += args[next++];
        } else {
            throw EConvertError(Format(SInvalidFormat, {pattern}));
        }
        // Skips the conversion character that was just handled.
        ++i;
    }
    return out;
}
