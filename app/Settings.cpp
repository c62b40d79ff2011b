#include "app/Settings.h"

#include "platform/AsciiText.h"
#include "platform/Environment.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/IniFile.h"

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
    if (FileExists(beside))
        return beside;
    return localAppData + PathDelim + "quarix" + PathDelim + kSettingsFileName;
}

std::string LanguageFolder(const std::string& programFolder) { return programFolder + "lang" + PathDelim; }

std::string LanguageFilePath(const std::string& programFolder, const std::string& languageName)
{
    return LanguageFolder(programFolder) + LowerCaseAscii(languageName) + ".ini";
}

void ListLanguageFiles(const std::string& folder, std::vector<std::string>& list)
{
    for (const TFolderEntry& entry : FindFolderEntries(folder, "*.ini")) {
        if (entry.attributes == faDirectory)
            continue;
        const size_t dot = entry.name.rfind('.');
        list.push_back(dot == std::string::npos ? entry.name : entry.name.substr(0, dot));
    }
}

std::array<std::string, kMainCaptionCount> ReadMainCaptions(const std::string& languageFile)
{
    const TIniFile ini(languageFile);
    std::array<std::string, kMainCaptionCount> captions;
    for (size_t i = 0; i < captions.size(); ++i)
        captions[i] = ini.ReadString(kSectionMain, kMainCaptionKeys[i].key, kMainCaptionKeys[i].builtIn);
    return captions;
}

std::string ReadProgramMessage(const std::string& languageFile, const TCaptionKey& message)
{
    return TIniFile(languageFile).ReadString(kSectionProgram, message.key, message.builtIn);
}

TAboutTexts ReadAboutTexts(const std::string& languageFile)
{
    const TIniFile ini(languageFile);
    TAboutTexts texts;
    texts.info2 = FormatTextPattern(ini.ReadString(kSectionAbout, "Info2", kBuiltInInfo2), {"\r\n", "\r\n"});
    texts.info1 = ini.ReadString(kSectionAbout, "Info1", "");
    return texts;
}

std::string FormatTextPattern(const std::string& pattern, const std::vector<std::string>& args)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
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
        ++i;
    }
    return out;
}
