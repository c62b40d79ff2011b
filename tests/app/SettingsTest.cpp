#include "app/Settings.h"
#include "platform/AsciiText.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include "platform/win/WinApi.h"
#else
#include <sys/stat.h>
#endif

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

std::vector<std::string> FolderNames(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(PathToUtf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// What tells one file from another on its volume (the file index, the inode).
uint64_t FileIdentity(const std::string& file)
{
#ifdef _WIN32
    const HANDLE handle =
        CreateFileW(PathFromUtf8(file).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    EXPECT_TRUE(known) << file;
    return (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
#else
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return static_cast<uint64_t>(info.st_ino);
#endif
}

// `text` (ASCII or UTF-8) as UTF-16LE bytes after the mark FF FE.
std::string Utf16LittleEndianFile(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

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
    EXPECT_EQ(ReadText(file),
              "[HASH]\r\nSelect=-1\r\nLANG=de\r\n\r\n[MAIN]\r\nSelect=1\r\n\r\n[POSITION]\r\nflag=0\r\n");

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

TEST(IniFileTest, OnlyAMissingFileReadsAsEmpty)
{
    TempFolder folder;
    const std::string kept = "[HASH]\r\nLANG=de\r\nSelect=12\r\n\r\n[POSITION]\r\nTOP=120\r\nleft=140\r\n";
    EXPECT_EQ(TIniFile(folder.File("missing.ini")).ReadInteger("HASH", "Select", 10), 10);
    EXPECT_EQ(TIniFile(folder.File("no/such/folder/quarix.ini")).ReadInteger("HASH", "Select", 10), 10);
#ifdef _WIN32
    // Another program holds the file while it saves it.
    const std::string file = folder.File("quarix.ini");
    WriteText(file, kept);
    {
        TFileStream holder(file, fmOpenReadWrite | fmShareExclusive);
        ExpectRaises<EFOpenError>([&] { TIniFile(file).WriteInteger("HASH", "Select", 3); },
                                  Format(SFOpenErrorEx, {file, SystemErrorMessage(ERROR_SHARING_VIOLATION)}));
    }
#else
    // A path that opens but is no file.
    const std::string file = folder.File("quarix.ini");
    ForceDirectories(file);
    ExpectRaises<EFOpenError>([&] { TIniFile(file).WriteInteger("HASH", "Select", 3); },
                              Format(SFOpenErrorEx, {file, SNotRegularFile}));
    std::filesystem::remove(PathFromUtf8(file));
    WriteText(file, kept);
#endif
    EXPECT_EQ(ReadText(file), kept);
}

TEST(IniFileTest, AWriteReplacesTheFileInOneStep)
{
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, "[HASH]\r\nLANG=de\r\n");
    const uint64_t before = FileIdentity(file);
    TIniFile(file).WriteInteger("HASH", "Select", 12);
    // The new text went to a file of its own that took the old one's place,
    // so a failure half-way leaves the old file whole; nothing else is left.
    EXPECT_NE(FileIdentity(file), before);
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"quarix.ini"});
}

TEST(IniFileTest, Utf16FilesWithTheirMarkAreReadAndWrittenBackAsUtf8)
{
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, Utf16LittleEndianFile(u"[HASH]\r\nLANG=\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC\r\n"
                                          u"Select=12\r\n[MAIN]\r\nnote=\U0001F600\r\n"));
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC");
    EXPECT_EQ(ini.ReadInteger("hash", "select", 10), 12);
    EXPECT_EQ(ini.ReadString("MAIN", "note", ""), "\xF0\x9F\x98\x80");

    TIniFile(file).WriteInteger("HASH", "Select", 13);
    EXPECT_EQ(ReadText(file), "\xEF\xBB\xBF[HASH]\r\nLANG=\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA"
                              "\xCE\xAC\r\nSelect=13\r\n[MAIN]\r\nnote=\xF0\x9F\x98\x80\r\n");

    const std::string language = folder.File("en.ini");
    WriteText(language, Utf16LittleEndianFile(u"[Program]\r\nHashok=Alles gut \u2713\r\n"));
    EXPECT_EQ(ReadProgramMessage(language, kMsgHashOk), "Alles gut \xE2\x9C\x93");
}

TEST(SettingsTest, TheFileBesideTheProgramWinsOverTheUsersOne)
{
    TempFolder program;
    const std::string local = "C:\\Users\\u\\AppData\\Local";
    const std::string inUserFolder = local + PathDelim + "quarix" + PathDelim + "quarix.ini";
    EXPECT_EQ(SettingsFilePathFor(Folder(program), local), inUserFolder);
    EXPECT_EQ(SettingsFilePathFor(Folder(program), ""),
              std::string(1, PathDelim) + "quarix" + PathDelim + "quarix.ini");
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
    // The texts of Open, both clipboard buttons, Compare, Virusscan, Calchash,
    // About, Close, CONTEXT, File, both Hash labels and TRANSLATE, as written
    // for this program, not taken from its own table.
    EXPECT_EQ(builtIn, (std::array<std::string, kMainCaptionCount>{
                           "&Open", "-> C&lipboard", "<- &Clipboard", "C&ompare", "&Virusscan", "C&alc hash", "&About",
                           "Clo&se", " -> C&ontextmenu", "File", "Hash", "Hash", "unknown"}));

    const std::string de = folder.File("de.ini");
    WriteText(de, "[MAIN]\nClipboard=Zwischenablage\nhash=Pr\xC3\xBC"
                  "fsumme\nTRANSLATE=Jemand\n[Program]\nhashok=Stimmt\n");
    const auto captions = ReadMainCaptions(de);
    EXPECT_EQ(captions[1], "Zwischenablage");
    EXPECT_EQ(captions[2], "Zwischenablage");
    EXPECT_EQ(captions[10], "Pr\xC3\xBC"
                            "fsumme");
    EXPECT_EQ(captions[11], "Pr\xC3\xBC"
                            "fsumme");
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
