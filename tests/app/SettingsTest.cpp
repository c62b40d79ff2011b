#include "app/Settings.h"
#include "platform/AsciiText.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

void WriteText(const std::string& file, const std::string& text)
{
    std::ofstream(PathFromUtf8(file), std::ios::binary) << text;
}

std::string ReadText(const std::string& file)
{
    std::ifstream in(PathFromUtf8(file), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Folder(const TempFolder& folder) { return PathToUtf8(folder.Path()) + PathDelim; }

TEST(IniFileTest, ReadsIgnoringCaseWithQuotesStrippedAndDefaults)
{
    TempFolder folder;
    const std::string file = folder.File("a.ini");
    WriteText(file, "\xEF\xBB\xBF; comment\r\n[Hash]\r\nselect = 12\r\nLang=\"de\"\r\nword='x y'\r\nbad=12abc\r\n"
                    "empty=\r\n\r\n[other]\r\nSelect=99\nonoff=1\n");
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 12);
    EXPECT_EQ(ini.ReadString("hash", "LANG", "EN"), "de");
    EXPECT_EQ(ini.ReadString("HASH", "word", ""), "x y");
    EXPECT_EQ(ini.ReadInteger("HASH", "bad", 10), 10);
    EXPECT_EQ(ini.ReadInteger("HASH", "empty", 10), 10);
    EXPECT_EQ(ini.ReadString("HASH", "empty", "d"), "");
    EXPECT_EQ(ini.ReadInteger("HASH", "missing", -7), -7);
    EXPECT_EQ(ini.ReadInteger("OTHER", "select", 0), 99);
    EXPECT_TRUE(ini.ReadBool("other", "onoff", false));
    EXPECT_EQ(ini.ReadString("nosection", "Select", "dflt"), "dflt");
    EXPECT_EQ(TIniFile(folder.File("missing.ini")).ReadString("HASH", "LANG", "EN"), "EN");
}

TEST(IniFileTest, EveryWriteIsOnDiskAndKeepsTheRest)
{
    TempFolder folder;
    const std::string file = folder.File("deep/er/quarix.ini");
    TIniFile ini(file);
    ini.WriteInteger("HASH", "Select", 12);
    EXPECT_EQ(TIniFile(file).ReadInteger("hash", "select", 0), 12);
    ini.WriteString("hash", "LANG", "de");
    ini.WriteBool("MAIN", "Select", true);
    ini.WriteInteger("HASH", "SELECT", -1);
    ini.WriteBool("POSITION", "flag", false);
    EXPECT_EQ(ReadText(file), "[HASH]\r\nSelect=-1\r\nLANG=de\r\n\r\n[MAIN]\r\nSelect=1\r\n\r\n[POSITION]\r\nflag=0\r\n");

    const std::string edited = folder.File("edited.ini");
    WriteText(edited, "; keep me\n[POSITION]\nTOP=5\n\n[HASH]\nLANG=de\n");
    TIniFile(edited).WriteInteger("position", "left", 7);
    EXPECT_EQ(ReadText(edited), "; keep me\r\n[POSITION]\r\nTOP=5\r\nleft=7\r\n\r\n[HASH]\r\nLANG=de\r\n");
}

TEST(IniFileTest, AWriteThatCannotReachTheDiskRaises)
{
    TempFolder folder;
    const std::string blocker = folder.WriteFile("blocker", BytesOf("x"));
    const std::string file = blocker + PathDelim + "quarix.ini";
    try {
        TIniFile(file).WriteInteger("HASH", "Select", 1);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + file);
    }
}

TEST(SettingsTest, TheFileBesideTheProgramWinsOverTheUsersOne)
{
    TempFolder program;
    const std::string local = "C:\\Users\\u\\AppData\\Local";
    const std::string inUserFolder = local + PathDelim + "quarix" + PathDelim + "quarix.ini";
    EXPECT_EQ(SettingsFilePathFor(Folder(program), local), inUserFolder);
    EXPECT_EQ(SettingsFilePathFor(Folder(program), ""), std::string(1, PathDelim) + "quarix" + PathDelim + "quarix.ini");
    program.WriteFile("quarix.ini", BytesOf("[HASH]\r\n"));
    EXPECT_EQ(SettingsFilePathFor(Folder(program), local), Folder(program) + "quarix.ini");
}

TEST(LanguageTest, FilesAreNamedInLowerCaseAndListedAsFound)
{
    TempFolder program;
    const std::string folder = LanguageFolder(Folder(program));
    EXPECT_EQ(folder, Folder(program) + "lang" + PathDelim);
    EXPECT_EQ(LanguageFilePath(Folder(program), "English"), folder + "english.ini");

    std::vector<std::string> none;
    ListLanguageFiles(folder, none);
    EXPECT_TRUE(none.empty());

    ForceDirectories(folder + "folder.ini");
    WriteText(folder + "de.ini", "");
    WriteText(folder + "Fr.INI", "");
    WriteText(folder + "readme.txt", "");
    std::vector<std::string> list{"kept"};
    ListLanguageFiles(folder, list);
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Fr", "de"}));
}

TEST(LanguageTest, CaptionsAndMessagesFallBackToTheBuiltInTexts)
{
    TempFolder folder;
    const auto builtIn = ReadMainCaptions(folder.File("missing.ini"));
    for (size_t i = 0; i < builtIn.size(); ++i)
        EXPECT_EQ(builtIn[i], kMainCaptionKeys[i].builtIn);
    EXPECT_EQ(builtIn[1], "-> C&lipboard");
    EXPECT_EQ(builtIn[2], "<- &Clipboard");
    EXPECT_EQ(builtIn[8], " -> C&ontextmenu");

    const std::string de = folder.File("de.ini");
    WriteText(de, "[MAIN]\nClipboard=Zwischenablage\nhash=Pr\xC3\xBC""fsumme\nTRANSLATE=Jemand\n[Program]\nhashok=Stimmt\n");
    const auto captions = ReadMainCaptions(de);
    EXPECT_EQ(captions[1], "Zwischenablage");
    EXPECT_EQ(captions[2], "Zwischenablage");
    EXPECT_EQ(captions[10], "Pr\xC3\xBC""fsumme");
    EXPECT_EQ(captions[11], "Pr\xC3\xBC""fsumme");
    EXPECT_EQ(captions[12], "Jemand");
    EXPECT_EQ(captions[0], "&Open");
    EXPECT_EQ(ReadProgramMessage(de, kMsgHashOk), "Stimmt");
    EXPECT_EQ(ReadProgramMessage(de, kMsgHashError), "WARNING hash error");
    EXPECT_EQ(ReadProgramMessage(folder.File("missing.ini"), kMsgAddContext), kMsgAddContext.builtIn);
}

TEST(LanguageTest, AboutTextsAndTheirPattern)
{
    TempFolder folder;
    const TAboutTexts builtIn = ReadAboutTexts(folder.File("missing.ini"));
    EXPECT_EQ(builtIn.info1, "");
    EXPECT_EQ(builtIn.info2, "successor product from Kestrune\r\nBut donation are welcome.\r\nMore infos on my site "
                             "https://www.quarix.example");

    const std::string de = folder.File("de.ini");
    WriteText(de, "[ABOUT]\nInfo1=Hallo\nInfo2=100%% frei%sEnde\n");
    EXPECT_EQ(ReadAboutTexts(de).info1, "Hallo");
    EXPECT_EQ(ReadAboutTexts(de).info2, "100% frei\r\nEnde");
    WriteText(de, "[ABOUT]\nInfo2=no conversion at all\n");
    EXPECT_EQ(ReadAboutTexts(de).info2, "no conversion at all");

    const struct {
        const char* pattern;
        const char* message;
    } bad[] = {{"a%db", "Format 'a%db' invalid or incompatible with argument"},
               {"%x%s", "Format '%x%s' invalid or incompatible with argument"},
               {"%n", "Format '%n' invalid or incompatible with argument"},
               {"end%", "Format 'end%' invalid or incompatible with argument"},
               {"%s%s%s", "No argument for format '%s%s%s'"}};
    for (const auto& b : bad) {
        WriteText(de, std::string("[ABOUT]\nInfo2=") + b.pattern + "\n");
        try {
            ReadAboutTexts(de);
            ADD_FAILURE() << b.pattern << ": no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), b.message);
        }
    }
}

} // namespace
