/*
 * Tests of the platform layer: Format patterns and their errors, text encodings with WTF-8 and
 * measured sizes, file-name expansion, the usable processor count, Base64, and memory and file
 * streams. Tests that need files make them in a TempFolder, and a test that changes the current
 * folder sets it back before it ends. TNotingStream and UntouchableBytes work as a pair. The
 * region reserves address space that may not be touched, and the stream records only pointers and
 * counts, so WriteBuffer can be checked on sizes beyond 4 GiB without reading a byte.
 */
#include "platform/Base64.h"
#include "platform/Encoding.h"
#include "platform/Environment.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Stream.h"
#include "platform/Unicode.h"
#include "support/ExpectRaises.h"
#include "support/Processors.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "platform/win/WinApi.h"
#else
#include <sys/mman.h>
#endif

namespace {

TEST(FormatTest, TheLibrarysPatterns)
{
    EXPECT_EQ(Format("File \"%s\" not found", {"a.txt"}), "File \"a.txt\" not found");
    EXPECT_EQ(Format("%d and %u", {int32_t{-5}, uint32_t{7}}), "-5 and 7");
    // An index before the colon picks the argument by position, so the two values come out in the
    // reverse of their list order.
    EXPECT_EQ(Format("(%0:d) and (%1:d)", {int64_t{2}, int64_t{1}}), "(2) and (1)");
    EXPECT_EQ(Format("%1:s %0:s", {"b", "a"}), "a b");
    EXPECT_EQ(Format("100%%", {}), "100%");
    // The most negative 64-bit value must print in full.
    EXPECT_EQ(Format("%d", {INT64_MIN}), "-9223372036854775808");
    // %x prints upper-case digits with no prefix.
    EXPECT_EQ(Format("%x", {uint32_t{0xBEEF}}), "BEEF");
}

TEST(FormatTest, ArgumentsThatDoNotFitRaise)
{
    try {
        // The message quotes the whole pattern, not only the specifier that failed.
        Format("%d", {"text"});
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Format '%d' invalid or incompatible with argument");
    }
    try {
        Format("%s %s", {"one"});
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "No argument for format '%s %s'");
    }
    // An unknown specifier and a lone percent sign at the end are both refused.
    EXPECT_THROW(Format("%q", {1}), EConvertError);
    EXPECT_THROW(Format("trailing %", {}), EConvertError);
}

TEST(EncodingTest, BytesOfText)
{
    const std::string text = "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"; // A, a-umlaut, euro sign, U+1F600
    EXPECT_EQ(ToLowerHex(TEncoding::UTF8()->GetBytes(text)), "41c3a4e282acf09f9880");
    // In UTF-16LE, U+1F600 becomes the surrogate pair D83D DE00, and each unit is written low byte
    // first.
    EXPECT_EQ(ToLowerHex(TEncoding::Unicode()->GetBytes(text)), "4100e400ac203dd800de");
    EXPECT_EQ(ToLowerHex(TEncoding::BigEndianUnicode()->GetBytes(text)), "004100e420acd83dde00");
    // ASCII writes one question mark for each non-ASCII character, so the four-byte emoji gives
    // one byte and four characters give four bytes.
    EXPECT_EQ(ToLowerHex(TEncoding::ASCII()->GetBytes(text)), "413f3f3f");
    for (const TEncoding* encoding : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()})
        EXPECT_EQ(encoding->GetString(encoding->GetBytes(text)), text) << encoding->EncodingName();
}

TEST(EncodingTest, MalformedUtf8BecomesReplacementCharacters)
{
    // A stray byte becomes one U+FFFD, written as EF BF BD, and decoding goes on with the next
    // byte.
    EXPECT_EQ(TEncoding::UTF8()->GetString(HexToBytes("61ff62")), "a\xEF\xBF\xBD"
                                                                  "b");
    // A three-byte sequence cut after two bytes gives a single replacement, not one per byte.
    EXPECT_EQ(TEncoding::UTF8()->GetString(HexToBytes("e282")), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(EncodingTest, Wtf8KeepsUnpairedSurrogatesBothWays)
{
    const struct {
        std::u16string utf16;
        std::string wtf8;
    } cases[] = {
        {u"a\xD800"
         u"b",
         "a\xED\xA0\x80"
         "b"},
        {u"\xDC00", "\xED\xB0\x80"},
        {u"x\xD83D", "x\xED\xA0\xBD"},
        {u"\xDBFF\xDBFF\xDC00", "\xED\xAF\xBF\xF4\x8F\xB0\x80"},
        {u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
        {u"\xD83D\xDE00 \x00E4", "\xF0\x9F\x98\x80 \xC3\xA4"},
    };
    // Each case is checked in both directions, so the mapping must be one-to-one on these inputs.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToWtf8(c.utf16), c.wtf8);
        EXPECT_EQ(Wtf8ToUtf16(c.wtf8), c.utf16);
    }
    // Bytes that are no encoding of anything stay replacement characters,
    // and the strict conversions keep replacing surrogates.
    EXPECT_EQ(Wtf8ToUtf16("a\xFF"
                          "b\xE2\x82"),
              u"a\xFFFD"
              u"b\xFFFD");
    // The strict decoder turns an encoded surrogate into U+FFFD where WTF-8 would keep it.
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\xFFFD");
    EXPECT_EQ(Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

// The measured sizes are those of the conversions, malformed input included:
// a text is refused or accepted by them before it is converted.
TEST(EncodingTest, MeasuredSizesAreThoseOfTheConversions)
{
    const std::string texts[] = {
        "",
        "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
        "a\xFF"
        "b\xE2\x82", // a stray byte and a cut sequence
        "\xED\xA0\x80\xC0\x80", // an encoded surrogate, an overlong NUL
        "\xF4\x90\x80\x80\xF0\x9F\x98", // past U+10FFFF, a cut four-byte sequence
        "\xE2\x82\xAC\x80\x80", // trailing continuation bytes
    };
    for (const std::string& text : texts) {
        // MeasureUtf8 is taken first, from the bytes alone, and then compared with what the
        // conversions actually produce.
        const TDecodedSizes sizes = MeasureUtf8(text);
        const std::u16string units = Utf8ToUtf16(text);
        EXPECT_EQ(sizes.utf16Units, units.size()) << ToLowerHex(TEncoding::UTF8()->GetBytes(text));
        EXPECT_EQ(sizes.utf8Bytes, Utf16ToUtf8(units).size()) << ToLowerHex(TEncoding::UTF8()->GetBytes(text));
        // ASCII writes one byte per decoded character, replacements included, so its length counts
        // characters. For example, "a\xFF b\xE2\x82" gives a, U+FFFD, b, U+FFFD: 4.
        EXPECT_EQ(static_cast<int32_t>(sizes.characters), TEncoding::ASCII()->GetBytes(text).Length())
            << ToLowerHex(TEncoding::UTF8()->GetBytes(text));
    }
}

// A byte array holds INT32_MAX bytes: that many are a length, one more is refused.
TEST(EncodingTest, AByteArrayTakesUpToInt32MaxBytes)
{
    // The size_t length is narrowed to int32_t, and INT32_MAX itself still fits.
    EXPECT_EQ(ByteArrayLength(size_t{INT32_MAX}, *TEncoding::Unicode()), INT32_MAX);
    EXPECT_EQ(ByteArrayLength(0, *TEncoding::Unicode()), 0);
    try {
        // One byte past the limit raises EEncodingError, and the message names the limit and the
        // encoding.
        ByteArrayLength(size_t{INT32_MAX} + 1, *TEncoding::Unicode());
        FAIL() << "no exception";
    } catch (const EEncodingError& e) {
        EXPECT_EQ(e.Message(), "The text needs more than 2147483647 bytes in UTF-16LE");
    }
}

TEST(FileSystemTest, ExpandFileNameResolvesAgainstTheCurrentFolderOfNow)
{
    std::string folder = PathToUtf8(std::filesystem::current_path());
#ifdef _WIN32
    const char separator = '\\';
    const std::string absolute = "C:\\data\\x.bin";
#else
    const char separator = '/';
    const std::string absolute = "/data/x.bin";
#endif
    // A separator is added only when the current folder does not already end in one, as a root
    // folder does.
    if (folder.back() != separator)
        folder += separator;
    EXPECT_EQ(ExpandFileName("x \xC3\xA4.bin"), folder + "x \xC3\xA4.bin");
    EXPECT_EQ(ExpandFileName(absolute), absolute);
    // An empty name stays empty; it is not turned into the current folder.
    EXPECT_EQ(ExpandFileName(""), "");
    // The name, once expanded, no longer follows the current folder.
    TempFolder other;
    const std::string expanded = ExpandFileName("x.bin");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(other.Path());
    // This is an EXPECT rather than an ASSERT, so a failure still reaches the next line, which
    // puts the current folder back for later tests.
    EXPECT_NE(ExpandFileName("x.bin"), expanded);
    std::filesystem::current_path(before);
}

// The processors the process may use, not those of the machine: narrowed
// to one, the count is one.
TEST(EnvironmentTest, UsableProcessorsFollowTheAffinity)
{
    const int32_t all = UsableProcessorCount();
    EXPECT_GE(all, 1);
    // hardware_concurrency may report 0, so the upper bound is at least 1.
    EXPECT_LE(all, static_cast<int32_t>(std::max(std::thread::hardware_concurrency(), 1u)));
    {
        const ScopedOneProcessor one;
        // ASSERT ends the test when narrowing fails, instead of reporting a count that says
        // nothing.
        ASSERT_TRUE(one.Narrowed());
        EXPECT_EQ(UsableProcessorCount(), 1);
    }
    // Once the narrowing object is gone, the count must return to its earlier value.
    EXPECT_EQ(UsableProcessorCount(), all);
}

TEST(Base64Test, StandardAlphabetWithPadding)
{
    // One byte gives two characters and "==", two bytes give three and "=", and three bytes give
    // four with no padding.
    for (const auto& [text, code] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}})
        EXPECT_EQ(EncodeBase64(BytesOf(text)), code);
    // The bytes FB FF split into 6-bit groups 62, 63 and 60 (the last padded with zeros), which
    // the standard alphabet writes as '+', '/' and '8'.
    EXPECT_EQ(EncodeBase64(HexToBytes("fbff")), "+/8=");
}

TEST(StreamTest, MemoryStreamAppendsReadsBackAndClears)
{
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    stream.WriteBuffer("de", 2);
    EXPECT_EQ(stream.GetSize(), 5);
    stream.SetPosition(1);
    char buffer[8] = {};
    // Read returns what is there: 4 bytes from position 1 of 5, not the 8 asked for.
    EXPECT_EQ(stream.Read(buffer, 8), 4);
    EXPECT_STREQ(buffer, "bcde");
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    // ReadBuffer demands the full count, so at the end of the stream it raises where Read returned
    // 0.
    EXPECT_THROW(stream.ReadBuffer(buffer, 1), EReadError);
    // Clear resets the size and the position together.
    stream.Clear();
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(stream.GetPosition(), 0);
}

// A stream that takes every write without looking at its bytes, and notes
// where each began and how many it had.
class TNotingStream final : public TStream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    // The buffer is never read; only its address and the count are kept, so a pointer into
    // inaccessible memory is fine.
    int32_t Write(const void* buffer, int32_t count) override
    {
        writes.emplace_back(static_cast<const uint8_t*>(buffer), count);
        // Returning the full count tells the caller that the whole piece was taken.
        return count;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    void SetSize(int64_t) override {}

    std::vector<std::pair<const uint8_t*, int32_t>> writes;
};

// Address space for `size` bytes that may be pointed into but not touched:
// a write that copied them would crash.
class UntouchableBytes {
public:
    explicit UntouchableBytes(int64_t size) : size_(static_cast<size_t>(size))
    {
#ifdef _WIN32
        // The pages are reserved but not committed, and any access to them faults.
        bytes_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, size_, MEM_RESERVE, PAGE_NOACCESS));
#else
        // PROT_NONE makes every touch fault, and MAP_NORESERVE keeps the 4 GiB from being charged
        // against swap.
        void* bytes = ::mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // On failure bytes_ stays null, which the test checks before using the region.
        bytes_ = bytes == MAP_FAILED ? nullptr : static_cast<uint8_t*>(bytes);
#endif
    }
    ~UntouchableBytes()
    {
        if (bytes_ == nullptr)
            return;
#ifdef _WIN32
        VirtualFree(bytes_, 0, MEM_RELEASE);
#else
        ::munmap(bytes_, size_);
#endif
    }
    // Copying is deleted so that each region is released exactly once.
    UntouchableBytes(const UntouchableBytes&) = delete;
    UntouchableBytes& operator=(const UntouchableBytes&) = delete;

    const uint8_t* Bytes() const { return bytes_; }

private:
    // The size is kept because munmap needs the length again.
    size_t size_;
    uint8_t* bytes_ = nullptr;
};

TEST(StreamTest, WriteBufferHandsAnySizeToWriteInPieces)
{
    // A settings file's whole text of 2 GiB or more went to one Write as a
    // negative or cut count: nothing or a part of it was written.
    constexpr int64_t kLargest = (int64_t{1} << 32) + 5;
    if (std::numeric_limits<size_t>::max() < static_cast<uint64_t>(kLargest))
        GTEST_SKIP() << "a 32-bit process holds no text of 4 GiB";
    const UntouchableBytes region(kLargest);
    ASSERT_NE(region.Bytes(), nullptr) << "no 4 GiB of address space in this 64-bit process";
    // The sizes sit at the int32_t limit, one past it, and at 2^32, where a narrowed count turns
    // negative or wraps to a small value.
    for (const int64_t size : {int64_t{0}, int64_t{1}, (int64_t{1} << 31) - 1, int64_t{1} << 31,
                               (int64_t{1} << 31) + 13, int64_t{1} << 32, kLargest}) {
        SCOPED_TRACE(size);
        TNotingStream stream;
        stream.WriteBuffer(region.Bytes(), size);
        int64_t written = 0;
        for (const auto& [start, count] : stream.writes) {
            // Each piece must begin where the previous one ended, so the pieces cover the buffer
            // in order with no gap or overlap.
            EXPECT_EQ(start, region.Bytes() + written);
            // No piece is empty or negative, so WriteBuffer cannot loop without progress.
            EXPECT_GT(count, 0);
            written += count;
        }
        EXPECT_EQ(written, size);
    }
}

TEST(StreamTest, ANegativeCountRaisesAndTouchesNothing)
{
    // Such a count is a size gone wrong, never "nothing to do".
    const char bytes[8] = "abcdefg";
    // The low 32 bits of -(2^32)+5 are 5, so a count cut to 32 bits would pass as a small positive
    // write.
    for (const int64_t count : {int64_t{-1}, int64_t{std::numeric_limits<int32_t>::min()}, -(int64_t{1} << 32) + 5,
                                std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(count);
        TNotingStream stream;
        ExpectRaises<EWriteError>([&] { stream.WriteBuffer(bytes, count); }, "Stream write error");
        // The refusal comes before any Write, so nothing at all was handed on.
        EXPECT_TRUE(stream.writes.empty());
    }
    TMemoryStream memory;
    memory.WriteBuffer(bytes, 8);
    memory.SetPosition(0);
    char buffer[8] = {};
    for (const int32_t count : {-1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(count);
        ExpectRaises<EReadError>([&] { memory.ReadBuffer(buffer, count); }, "Stream read error");
        // A refused read leaves the position where it was.
        EXPECT_EQ(memory.GetPosition(), 0);
    }
}

TEST(FileStreamTest, CreateWriteSeekAndRead)
{
    TempFolder folder;
    const std::string file = folder.File("stream.bin");
    {
        // The inner scope closes the writer before the file is opened for reading.
        TFileStream out(file, fmCreate);
        out.WriteBuffer("0123456789", 10);
    }
    TFileStream in(file, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(in.GetSize(), 10);
    EXPECT_EQ(in.Seek(7, TSeekOrigin::soBeginning), 7);
    char buffer[4] = {};
    // Seven bytes are skipped, so only three of the four asked for remain.
    EXPECT_EQ(in.Read(buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    // Seeking past the end is not an error, and a read there returns 0.
    EXPECT_EQ(in.Seek(100, TSeekOrigin::soBeginning), 100); // beyond the end is allowed
    EXPECT_EQ(in.Read(buffer, 4), 0);
}

// A second stream over an open file reads that file, even once another
// file has taken its name, and moves on its own.
TEST(FileStreamTest, OpeningAgainReadsTheOpenFileWithAPositionOfItsOwn)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("first.bin", BytesOf("0123456789"));
    TFileStream first(file, fmOpenRead | fmShareDenyWrite);
    first.Seek(2, TSeekOrigin::soBeginning);
#ifndef _WIN32 // Windows does not rename an open file that denies others writing
    std::filesystem::rename(PathFromUtf8(file), folder.Path() / "moved.bin");
    folder.WriteFile("first.bin", BytesOf("abcdefghij"));
#endif
    // OpenAgain opens the same file, not the name, so it reads the original bytes even after the
    // rename.
    const std::unique_ptr<TFileStream> second = first.OpenAgain();
    EXPECT_EQ(second->FileName(), file);
    // The new stream starts at 0 whatever the first stream's position is, and reading from it
    // leaves the first at 2.
    EXPECT_EQ(second->GetPosition(), 0);
    char buffer[4] = {};
    EXPECT_EQ(second->Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(first.GetPosition(), 2);
    EXPECT_EQ(first.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "234");
}

#ifdef _WIN32
TEST(FileStreamTest, AFileOpenedExclusivelyCannotBeOpenedAgain)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("only.bin", BytesOf("0123456789"));
    TFileStream only(file, fmOpenRead | fmShareExclusive);
    try {
        // The exclusive share mode of the first stream makes the second open fail with
        // EFOpenError.
        only.OpenAgain();
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        // rfind at position 0 checks only the start of the message; the reason after it comes from
        // the system.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + file + "\". ", 0), 0u) << e.Message();
    }
}
#endif

TEST(FileStreamTest, OpeningAMissingFileRaisesWithTheName)
{
    TempFolder folder;
    const std::string missing = folder.File("missing.bin");
    try {
        TFileStream stream(missing, fmOpenRead);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + missing + "\". ", 0), 0u) << e.Message();
    }
    EXPECT_FALSE(FileExists(missing));
    EXPECT_TRUE(DirectoryExists(PathToUtf8(folder.Path())));
    // A folder counts as a directory but not as a file.
    EXPECT_FALSE(FileExists(PathToUtf8(folder.Path())));
}

} // namespace
