/*
 * Checks the main window's text helpers: time and size texts, the size probe, digest comparison,
 * cutting language codes, and building the virus-scan address. Most tests run a table of inputs
 * through one function and print the input when a case fails.
 */
#include "app/Digest.h"
#include "app/MainRules.h"
#include "platform/Environment.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(TextsTest, MillisecondsToText)
{
    // Up to 1000 ms the text is "N ms"; above that it is min:sec. Seconds round half to even:
    // 1500→2, 2500→2, 3500→4, while 2501→3. 59500 rounds to 60 seconds and carries over to "1:0".
    // A negative value stays in ms.
    const struct {
        int32_t ms;
        const char* text;
    } cases[] = {{0, "0 ms"},
                 {999, "999 ms"},
                 {1000, "1000 ms"},
                 {1001, "0:1 min/sec"},
                 {1500, "0:2 min/sec"},
                 {2500, "0:2 min/sec"},
                 {3500, "0:4 min/sec"},
                 {2501, "0:3 min/sec"},
                 {59499, "0:59 min/sec"},
                 {59500, "1:0 min/sec"},
                 {61500, "1:2 min/sec"},
                 {65000, "1:5 min/sec"},
                 {3600000, "60:0 min/sec"},
                 {-5, "-5 ms"}};
    for (const auto& c : cases)
        EXPECT_EQ(MillisecondsToText(c.ms), c.text) << c.ms;
}

TEST(TextsTest, FileSizeToText)
{
    // Two decimals in the largest 1024-based unit the size reaches. 1048575 is below 1 MiB, so it
    // divides to 1023.999 KiB and rounds to "1024.00 KiB". INT64_MAX, just under 2^63, rounds to
    // "8.00 EiB".
    const struct {
        int64_t size;
        const char* text;
    } cases[] = {{500, "500.00 B"},
                 {1, "1.00 B"},
                 {1023, "1023.00 B"},
                 {1024, "1.00 KiB"},
                 {1536, "1.50 KiB"},
                 {1048575, "1024.00 KiB"},
                 {5 * 1048576 + 524288, "5.50 MiB"},
                 {int64_t{3} << 30, "3.00 GiB"},
                 {INT64_MAX, "8.00 EiB"},
                 {0, "0.00 B"},
                 // Exact powers of 1024, where a logarithm a hair too small gives the unit below.
                 {int64_t{1} << 20, "1.00 MiB"},
                 {int64_t{1} << 30, "1.00 GiB"},
                 {int64_t{1} << 40, "1.00 TiB"},
                 {int64_t{1} << 50, "1.00 PiB"},
                 {int64_t{1} << 60, "1.00 EiB"},
                 {(int64_t{1} << 30) - 1, "1024.00 MiB"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeToText(c.size, "."), c.text) << c.size;
    // The separator argument replaces the decimal point; without it the user's separator is used.
    EXPECT_EQ(FileSizeToText(1536, ","), "1,50 KiB");
    EXPECT_EQ(FileSizeToText(1536), "1" + UserDecimalSeparator() + "50 KiB");
    // Only the part after the last "\" or "/" is kept, for either path style.
    EXPECT_EQ(FileLineText("C:\\data\\a b.bin", 1536), "File: a b.bin " + FileSizeToText(1536));
    EXPECT_EQ(FileLineText("/tmp/x/y.txt", 500), "File: y.txt " + FileSizeToText(500));
}

TEST(TextsTest, TheSizeProbeReadsFilesOthersHoldOpen)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("held", TestBytes(1536));
    {
        // The probe must still read the size while a writer holds the file open with
        // fmShareDenyNone.
        TFileStream writer(file, fmOpenReadWrite | fmShareDenyNone);
        EXPECT_EQ(ProbeFileSize(file), 1536);
    }
    EXPECT_THROW(ProbeFileSize(folder.File("missing")), EFOpenError);
}

TEST(TextsTest, CompareTrimsAndIgnoresCase)
{
    // Whitespace is trimmed at both ends and case is ignored. Inner blanks and repeated text still
    // differ.
    EXPECT_TRUE(SameDigest("  900150983cd24fb0d6963f7d28e17f72\t", "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_TRUE(SameDigest("abc", "\r\nABC\r\n"));
    EXPECT_FALSE(SameDigest("abc", "abd"));
    EXPECT_FALSE(SameDigest("abc", "a bc"));
    EXPECT_FALSE(SameDigest("abc", "abcabc"));
}

TEST(TextsTest, TheLanguageCodeCountsCharactersNotBytes)
{
    const struct {
        const char* name;
        const char* code;
    } cases[] = {{"de", "de"},
                 {"english", "engli"},
                 {"Fran\xC3\xA7"
                  "ais",
                  "Fran\xC3\xA7"},
                 {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
                  "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD"},
                 {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xF0\x9F\x98\x80\xF0\x9F\x98\x80\x78",
                  "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
                 {"", ""}};
    // The cut is at five characters, not five bytes, so a multi-byte UTF-8 sequence counts as one.
    // Shorter names stay whole. In the last case, five characters of differing byte lengths are
    // kept and the trailing "x" is dropped.
    for (const auto& c : cases)
        EXPECT_EQ(FirstCharacters(c.name, 5), c.code) << c.name;
}

TEST(TextsTest, TheVirusScanOpensNothingForDotsAndRefusesOverlongAddresses)
{
    EXPECT_EQ(VirusScanTarget("900150983cd24fb0d6963f7d28e17f72"),
              "https://www.virustotal.com/latest-scan/900150983cd24fb0d6963f7d28e17f72");
    // "." and ".." would climb out of the digest path to the site itself.
    for (const char* dots : {"", ".", "..", "...", "........"})
        EXPECT_EQ(VirusScanTarget(dots), "") << dots;
    // Only names made of dots alone are refused. "..a" passes, and blanks around a dot are
    // percent-encoded.
    EXPECT_EQ(VirusScanTarget("..a"), "https://www.virustotal.com/latest-scan/..a");
    EXPECT_EQ(VirusScanTarget(" . "), "https://www.virustotal.com/latest-scan/%20.%20");

    const std::string base = "https://www.virustotal.com/latest-scan/";
    // The prefix is 39 characters, so 2009 letters make exactly 2048, and one more raises. In the
    // next case, 1000 blanks become 3000 characters, plus 39 gives the 3039 in the message.
    const std::string longest(2048 - base.size(), 'a');
    EXPECT_EQ(VirusScanTarget(longest), base + longest);
    ExpectRaises<EVirusScanAddressError>([&] { VirusScanTarget(longest + "a"); },
                                         "The virus-scan address would be 2049 characters long, more than the 2048 "
                                         "a web address may have; nothing was opened.");
    // A blank becomes three characters in the address.
    ExpectRaises<EVirusScanAddressError>([&] { VirusScanTarget(std::string(1000, ' ')); },
                                         "The virus-scan address would be 3039 characters long, more than the 2048 "
                                         "a web address may have; nothing was opened.");
}

TEST(TextsTest, TheVirusScanAddressCarriesOnlyTheDigestPath)
{
    EXPECT_EQ(VirusScanAddress("900150983cd24fb0d6963f7d28e17f72"),
              "https://www.virustotal.com/latest-scan/900150983cd24fb0d6963f7d28e17f72");
    // Letters, digits and "-._~" are kept. Every other byte becomes "%XX" in upper-case hex, "/"
    // included so the digest adds no path segment, and each UTF-8 byte is encoded on its own.
    EXPECT_EQ(PercentEncode("a-b.c_d~e"), "a-b.c_d~e");
    EXPECT_EQ(PercentEncode(" x"), "%20x");
    EXPECT_EQ(PercentEncode("../../evil?q=1&r#f"), "..%2F..%2Fevil%3Fq%3D1%26r%23f");
    EXPECT_EQ(PercentEncode("\"|%\\@:"), "%22%7C%25%5C%40%3A");
    EXPECT_EQ(PercentEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(VirusScanAddress("x\" & calc"), "https://www.virustotal.com/latest-scan/x%22%20%26%20calc");
}

} // namespace
