/*
 * Checks where the settings file and the language files are looked up, which entries count as
 * languages, and how captions, program messages and about texts fall back to built-in texts. Each
 * test builds its files in a TempFolder and passes paths made by Folder. WriteText writes raw
 * bytes, so line ends and encodings reach the reader exactly as written. A language file rewritten
 * between calls is read anew on the next call, as the about test relies on.
 */
#include "app/Settings.h"
#include "platform/AsciiText.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/FolderEntries.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include "platform/win/WinApi.h"
#else
#include <sys/stat.h>
#endif

namespace {

// Binary mode keeps "\n" and "\r\n" as given. The temporary stream closes at the end of the
// statement, so the file is complete before any reader opens it.
void WriteText(const std::string& file, const std::string& text)
{
    std::ofstream(PathFromUtf8(file), std::ios::binary) << text;
}

// The temp folder's path with a trailing delimiter. LanguageFolder results are compared against
// Folder + "lang" + delimiter, so the functions take a program folder in this form.
std::string Folder(const TempFolder& folder) { return PathToUtf8(folder.Path()) + PathDelim; }

TEST(SettingsTest, TheFileBesideTheProgramWinsOverTheUsersOne)
{
    TempFolder program;
    // A plain string standing for the user's local-data folder; nothing is created there.
    const std::string local = "C:\\Users\\u\\AppData\\Local";
    const std::string inUserFolder = local + PathDelim + "quarix" + PathDelim + "quarix.ini";
    EXPECT_EQ(SettingsFilePathFor(Folder(program), local), inUserFolder);
    // An empty user folder still yields a path: the join starts with the delimiter, giving
    // "/quarix/quarix.ini" on POSIX.
    EXPECT_EQ(SettingsFilePathFor(Folder(program), ""),
              std::string(1, PathDelim) + "quarix" + PathDelim + "quarix.ini");
    // Only the file's existence matters. Once quarix.ini lies beside the program, it is chosen
    // over the user's path.
    program.WriteFile("quarix.ini", BytesOf("[HASH]\r\n"));
    EXPECT_EQ(SettingsFilePathFor(Folder(program), local), Folder(program) + "quarix.ini");
}

TEST(LanguageTest, FilesAreNamedInLowerCaseAndListedAsFound)
{
    TempFolder program;
    const std::string folder = LanguageFolder(Folder(program));
    EXPECT_EQ(folder, Folder(program) + "lang" + PathDelim);
    // The name passed in is lower-cased before ".ini" is appended.
    EXPECT_EQ(LanguageFilePath(Folder(program), "English"), folder + "english.ini");

    // Listing a folder that has not been made yet leaves the list empty rather than raising.
    std::vector<std::string> none;
    ListLanguageFiles(folder, none);
    EXPECT_TRUE(none.empty());

    // Only files ending in .ini, in any case, are listed, by name without extension and in their
    // own case; a folder named folder.ini and readme.txt are left out. Entries are appended after
    // "kept". The sort starts past it because the order found is not fixed, and "Fr" sorts before
    // "de" since upper case comes first in byte order.
    ForceDirectories(folder + "folder.ini");
    WriteText(folder + "de.ini", "");
    WriteText(folder + "Fr.INI", "");
    WriteText(folder + "readme.txt", "");
    std::vector<std::string> list{"kept"};
    ListLanguageFiles(folder, list);
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Fr", "de"}));
}

// Gives `path` the attribute beside the ones it has: on POSIX a hidden name
// is one with a leading dot, and read-only is the lack of write permission.
void AddAttribute(const std::string& path, uint32_t attribute)
{
#ifdef _WIN32
    // The new attribute is ORed onto the current ones, so none are lost.
    const std::wstring wide = PathFromUtf8(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), GetFileAttributesW(wide.c_str()) | attribute));
#else
    // On POSIX only read-only needs an action; faHidden needs none because the leading dot already
    // makes the name hidden.
    if (attribute == faReadOnly) {
        ASSERT_EQ(::chmod(path.c_str(), 0555), 0);
    }
#endif
}

TEST(LanguageTest, AFolderIsNoLanguageWhateverItsAttributes)
{
    TempFolder program;
    const std::string folder = LanguageFolder(Folder(program));
    ASSERT_TRUE(ForceDirectories(folder));
    const struct {
        const char* name;
        uint32_t attribute;
        bool isFolder;
    } entries[] = {
        {".hidden.ini", faHidden, true},
#ifdef _WIN32
        {"system.ini", FILE_ATTRIBUTE_SYSTEM, true}, // what wine keeps of a folder's attributes
#else
        {"locked.ini", faReadOnly, true},
#endif
        {".secret.ini", faHidden, false},
    };
    // Each folder or file is made first, then given its attribute.
    for (const auto& entry : entries) {
        if (entry.isFolder)
            ASSERT_TRUE(ForceDirectories(folder + entry.name));
        else
            WriteText(folder + entry.name, "");
        AddAttribute(folder + entry.name, entry.attribute);
    }
    // The file system reports each with the attribute it was given.
    for (const TFolderEntry& found : FindFolderEntries(folder, "*.ini")) {
        const auto entry = std::find_if(std::begin(entries), std::end(entries),
                                        [&](const auto& made) { return found.name == made.name; });
        ASSERT_NE(entry, std::end(entries)) << found.name;
        // Masking to the given attribute plus the directory bit ignores any other attributes the
        // system reports.
        EXPECT_EQ(found.attributes & (entry->attribute | faDirectory),
                  entry->attribute | (entry->isFolder ? faDirectory : 0))
            << found.name;
    }

    std::vector<std::string> list;
    ListLanguageFiles(folder, list);
    // Hidden, read-only or system folders are all skipped, while a hidden file is still listed.
    EXPECT_EQ(list, std::vector<std::string>{".secret"});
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
    // Keys match regardless of case. "Clipboard" fills captions 1 and 2, "hash" fills both Hash
    // labels (10 and 11), and TRANSLATE fills 12. Open is absent, so caption 0 keeps its built-in
    // text.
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
    // A key missing from a file that exists falls back to the built-in message, as it does for a
    // missing file.
    EXPECT_EQ(ReadProgramMessage(de, kMsgHashError), "WARNING hash error");
    EXPECT_EQ(ReadProgramMessage(folder.File("missing.ini"), kMsgAddContext), kMsgAddContext.builtIn);
}

TEST(LanguageTest, AboutTextsAndTheirPattern)
{
    TempFolder folder;
    const TAboutTexts builtIn = ReadAboutTexts(folder.File("missing.ini"));
    EXPECT_EQ(builtIn.info1, "");
    EXPECT_EQ(AboutInfo2Text(builtIn.info2Pattern),
              "successor product from Kestrune\r\nBut donation are welcome.\r\nMore infos on my site "
              "https://www.quarix.example");

    const std::string de = folder.File("de.ini");
    // The pattern is a format string: "%%" becomes one "%" and "%s" takes "\r\n", giving "100%
    // frei\r\nEnde".
    WriteText(de, "[ABOUT]\nInfo1=Hallo\nInfo2=100%% frei%sEnde\n");
    EXPECT_EQ(ReadAboutTexts(de).info1, "Hallo");
    EXPECT_EQ(AboutInfo2Text(ReadAboutTexts(de).info2Pattern), "100% frei\r\nEnde");
    WriteText(de, "[ABOUT]\nInfo2=no conversion at all\n");
    EXPECT_EQ(AboutInfo2Text(ReadAboutTexts(de).info2Pattern), "no conversion at all");

    // Each bad pattern with the EConvertError message it must raise. A pattern with more "%s" than
    // the one argument gives the "No argument" text.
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
            AboutInfo2Text(ReadAboutTexts(de).info2Pattern);
            // Reached only if AboutInfo2Text returned without raising.
            ADD_FAILURE() << b.pattern << ": no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), b.message);
        }
    }
}

TEST(LanguageTest, AUtf16LanguageFileWithItsMarkIsRead)
{
    TempFolder folder;
    const std::string language = folder.File("en.ini");
    // Utf16FileBytes writes the text with its byte-order mark; the reader returns UTF-8.
    WriteText(language, Utf16FileBytes(u"[Program]\r\nHashok=Alles gut \u2713\r\n"));
    EXPECT_EQ(ReadProgramMessage(language, kMsgHashOk), "Alles gut \xE2\x9C\x93");
}

} // namespace
