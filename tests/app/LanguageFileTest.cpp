// A language file that exists but cannot be read gives the built-in texts,
// like a missing one, and hands its error to the caller to report.
#include "app/Settings.h"
#include "platform/AsciiText.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "support/TestData.h"
#include "toolkit/ExceptionText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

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

// The error's text; it is the file stream's error E.
template <class E>
std::string MessageOf(const std::exception_ptr& error)
{
    if (!error)
        return "(no error)";
    EXPECT_THROW(std::rethrow_exception(error), E);
    return tk::ExceptionText(error);
}

// Every reader of a language file on `file`, while `file` cannot be read:
// the built-in texts, and the error E it met.
template <class E = EFOpenError>
void ExpectBuiltInTextsAndTheError(const std::string& file, const std::string& expectedError)
{
    std::exception_ptr error;
    const auto captions = ReadMainCaptions(file, &error);
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(captions[i], kMainCaptionKeys[i].builtIn) << kMainCaptionKeys[i].key;
    EXPECT_EQ(MessageOf<E>(error), expectedError);

    error = nullptr;
    EXPECT_EQ(ReadProgramMessage(file, kMsgHashOk, &error), kMsgHashOk.builtIn);
    EXPECT_EQ(MessageOf<E>(error), expectedError);

    error = nullptr;
    const TAboutTexts about = ReadAboutTexts(file, &error);
    EXPECT_EQ(about.info1, "");
    EXPECT_EQ(about.info2Pattern, kBuiltInInfo2);
    EXPECT_EQ(MessageOf<E>(error), expectedError);

    // Without a place for the error the texts are the same.
    EXPECT_EQ(ReadProgramMessage(file, kMsgRestart), kMsgRestart.builtIn);
}

TEST(LanguageFileTest, AFileThatIsNoFileGivesTheBuiltInTextsAndItsError)
{
    TempFolder folder;
    const std::string programFolder = PathToUtf8(folder.Path()) + PathDelim;
    ASSERT_TRUE(ForceDirectories(LanguageFolder(programFolder)));
#ifdef _WIN32
    // LANG=com1: that name in any folder is the serial port.
    const std::string file = LanguageFilePath(programFolder, "com1");
#else
    const std::string file = LanguageFilePath(programFolder, "fifo");
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
#endif
    ExpectBuiltInTextsAndTheError(file, Format(SFOpenErrorEx, {file, SNotRegularFile}));
}

#ifdef _WIN32
TEST(LanguageFileTest, AFileAnotherProgramHoldsGivesTheBuiltInTextsAndItsError)
{
    TempFolder folder;
    const std::string file =
        folder.WriteFile("de.ini", BytesOf("[MAIN]\r\nOpen=\xC3\x96&ffnen\r\n[Program]\r\nHashok=Stimmt\r\n"));
    {
        TFileStream holder(file, fmOpenReadWrite | fmShareExclusive);
        ExpectBuiltInTextsAndTheError(file, Format(SFOpenErrorEx, {file, SystemErrorMessage(ERROR_SHARING_VIOLATION)}));
    }
    std::exception_ptr error;
    EXPECT_EQ(ReadMainCaptions(file, &error)[0], "\xC3\x96&ffnen");
    EXPECT_EQ(ReadProgramMessage(file, kMsgHashOk, &error), "Stimmt");
    EXPECT_FALSE(error);
}
#endif

TEST(LanguageFileTest, AFileWithNulBytesGivesTheBuiltInTextsAndItsError)
{
    // No text this reader knows, wherever its NUL byte lies: near the start,
    // or beyond the first 64 KiB that one read takes.
    TempFolder folder;
    const std::string file = folder.File("de.ini");
    const std::string text = "[MAIN]\r\nOpen=\xC3\x96&ffnen\r\n[Program]\r\nHashok=Stimmt\r\n";
    for (const size_t at : {size_t{3}, size_t{70000}, size_t{200000}}) {
        SCOPED_TRACE("NUL at " + std::to_string(at));
        std::string bytes = text + ";" + std::string(at + 1, 'x') + "\r\n";
        bytes[at] = '\0';
        WriteText(file, bytes);
        ExpectBuiltInTextsAndTheError<EReadError>(
            file, Format(SReadErrorEx, {file, "The file holds NUL bytes but no UTF-16 byte-order mark."}));
    }
}

TEST(LanguageFileTest, AMissingFileIsNoError)
{
    TempFolder folder;
    std::exception_ptr error;
    EXPECT_EQ(ReadMainCaptions(folder.File("missing.ini"), &error)[0], "&Open");
    EXPECT_EQ(ReadProgramMessage(folder.File("missing.ini"), kMsgHashError, &error), "WARNING hash error");
    EXPECT_EQ(ReadAboutTexts(folder.File("missing.ini"), &error).info1, "");
    EXPECT_FALSE(error);
}

} // namespace
