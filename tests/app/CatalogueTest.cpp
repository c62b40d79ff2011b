/*
 * Pins the algorithm catalogue against a hand-written table: each row's stored index, exact
 * caption, creator and built class. It also checks that DigestText on a file gives the same
 * lowercase hex as hashing the file's bytes in memory. The caption and index cases feed the
 * catalogue's captions, in catalogue order, to the toolkit's list rules, so a position in that
 * list equals a catalogue index. Further cases cover the two CRC rows, which have no creator and
 * fail differently on a missing file, the Snefru creator's argument checks, and indexes that
 * select nothing.
 */
#include "app/Digest.h"
#include "app/HashFactory.h"
#include "app/MainRules.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/Exception.h"
#include "support/ExpectRaises.h"
#include "support/HashClasses.h"
#include "support/TestData.h"
#include "toolkit/ListRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The algorithm list selects by caption and takes stored indexes with the
// toolkit's list rules; these cases pin them to the catalogue's captions.

// The list exactly as users see it: each entry's index, which the settings
// file stores, its caption, blanks at the ends and inside included, and the
// name of the class it builds ("" where the entry has no hash object); the
// class's sizes and markers are its row in tests/support/HashClasses.cpp.
// A new entry takes the next index at the end.
// clang-format off
constexpr struct {
    // Must equal the row's position in kRows; the first test checks that, so a row inserted or
    // moved fails there instead of silently shifting what stored indexes pick.
    int32_t index;
    const char* caption;
    // Empty for the CRC32 and CRC64 rows, whose creator is null; the file-hashing test checks only
    // that null creator for them and skips the class checks.
    const char* className;
} kRows[] = {
    { 0, "Blake2B 160",             "TBlake2B_160"},
    { 1, "Blake2B 256",             "TBlake2B_256"},
    { 2, "Blake2B 384 ",            "TBlake2B_384"},
    { 3, "Blake2B 512",             "TBlake2B_512"},
    { 4, "Blake2S 128",             "TBlake2S_128"},
    { 5, "Blake2S 160",             "TBlake2S_160"},
    { 6, "Blake2S 224",             "TBlake2S_224"},
    { 7, "Blake2S 256 ",            "TBlake2S_256"},
    { 8, "MD2",                     "TMD2"},
    { 9, "MD4",                     "TMD4"},
    {10, "MD5",                     "TMD5"},
    {11, "SHA-0",                   "TSHA0"},
    {12, "SHA-1",                   "TSHA1"},
    {13, "SHA-2 224",               "TSHA2_224"},
    {14, "SHA-2 256 ",              "TSHA2_256"},
    {15, "SHA-2 384",               "TSHA2_384"},
    {16, "SHA-2 512",               "TSHA2_512"},
    {17, "SHA-2 512-224",           "TSHA2_512_224"},
    {18, "SHA-2 512-256",           "TSHA2_512_256"},
    {19, "GOST 34.11-94",           "TGost"},
    {20, "GOST R 34.11-2012  256",  "TGOST3411_2012_256"},
    {21, "GOST R 34.11-2012 512  ", "TGOST3411_2012_512"},
    {22, "Grindahl 256",            "TGrindahl256"},
    {23, "Grindahl 512",            "TGrindahl512"},
    {24, "Has-160",                 "THAS160"},
    {25, "RIPEMD 128",              "TRIPEMD128"},
    {26, "RIPEMD 160",              "TRIPEMD160"},
    {27, "RIPEMD 256",              "TRIPEMD256"},
    {28, "RIPEMD 320 ",             "TRIPEMD320"},
    {29, "Tiger 128 (5)",           "TTiger_5_128"},
    {30, "Tiger 160 (5)",           "TTiger_5_160"},
    {31, "Tiger 192 (5)",           "TTiger_5_192"},
    {32, "Tiger2 128 (5)",          "TTiger2_5_128"},
    {33, "Tiger2 160 (5)",          "TTiger2_5_160"},
    {34, "Tiger2 192 (5)",          "TTiger2_5_192"},
    {35, "Snefru 128",              "TSnefru_8_128"},
    {36, "Snefru 256 ",             "TSnefru_8_256"},
    {37, "Haval 128 (5)",           "THaval_5_128"},
    {38, "Haval 160 (5) ",          "THaval_5_160"},
    {39, "Haval 192 (5)",           "THaval_5_192"},
    {40, "Haval 224 (5)",           "THaval_5_224"},
    {41, "Haval 256 (5)",           "THaval_5_256"},
    {42, "Panama",                  "TPanama"},
    {43, "RadioGatun32 ",           "TRadioGatun32"},
    {44, "RadioGatun64",            "TRadioGatun64"},
    {45, "WhirlPool",               "TWhirlPool"},
    {46, "Blake2B 160",             "TBlake2B_160"},
    {47, "Blake2B 256",             "TBlake2B_256"},
    {48, "Blake2B 384",             "TBlake2B_384"},
    {49, "Blake2B 512",             "TBlake2B_512"},
    {50, "Blake2S 128",             "TBlake2S_128"},
    {51, "Blake2S 160",             "TBlake2S_160"},
    {52, "Blake2S 224",             "TBlake2S_224"},
    {53, "Blake2S 256",             "TBlake2S_256"},
    {54, "SHA-3 224",               "TSHA3_224"},
    {55, "SHA-3 256",               "TSHA3_256"},
    {56, "SHA-3 384",               "TSHA3_384"},
    {57, "SHA-3 512",               "TSHA3_512"},
    {58, "Keccak 224",              "TKeccak_224"},
    {59, "Keccak 256",              "TKeccak_256"},
    {60, "Keccak 288",              "TKeccak_288"},
    {61, "Keccak 384",              "TKeccak_384"},
    {62, "Keccak 512",              "TKeccak_512"},
    {63, "Adler 32",                "TAdler32"},
    {64, "CRC32",                   ""},
    {65, "MurmurHash3 x86_128",     "TMurmurHash3_x86_128"},
    {66, "MurmurHash3 x64_128 ",    "TMurmurHash3_x64_128"},
    {67, "FNV64",                   "TFNV64"},
    {68, "FNV1a64",                 "TFNV1a64"},
    {69, "Murmur2_64",              "TMurmur2_64"},
    {70, "SipHash2_4",              "TSipHash2_4"},
    {71, "XXHash64",                "TXXHash64"},
    {72, "XXHash32",                "TXXHash32"},
    {73, "CRC64",                   ""},
    {74, "Blake3_256",              "TBlake3_256"},
};
// clang-format on
static_assert(std::size(kRows) == kCatalogueSize, "one row per catalogue entry");
// Evaluated at compile time, so a stray index breaks the build. Together with the size assertion
// above it lets the tests index kRows and Catalogue() by the same number.
static_assert(std::all_of(std::begin(kRows), std::end(kRows),
                          [](const auto& row) { return row.index >= 0 && row.index < kCatalogueSize; }),
              "every row's index lies in the list");

// Copies the captions in catalogue order, so a position returned by FindItemIgnoringCase is the
// catalogue index the cases below expect.
std::vector<std::string> Captions()
{
    std::vector<std::string> captions;
    for (const TCatalogueRow& row : Catalogue())
        captions.emplace_back(row.caption);
    return captions;
}

// A settings file names the chosen entry by its index: an entry inserted
// before others moves them, and a stored index then picks another algorithm.
TEST(CatalogueTest, EveryEntryKeepsTheIndexThatSettingsFilesStore)
{
    // Indexing kRows by i is in range because of the size assertion; the message names caption and
    // class, so the moved entry is found at once.
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        EXPECT_EQ(kRows[i].index, i) << '"' << kRows[i].caption << "\" (" << kRows[i].className << ") stands at " << i
                                     << ", where settings files hold " << kRows[i].index
                                     << " for it; a new entry goes at the end";
    }
}

// Compared as std::string so trailing and doubled blanks count: row 2 must read "Blake2B 384 "
// with its final blank, which the caption search below depends on.
TEST(CatalogueTest, EveryRowWithItsExactCaption)
{
    for (const auto& row : kRows)
        EXPECT_EQ(std::string(Catalogue()[static_cast<size_t>(row.index)].caption), row.caption) << "row " << row.index;
}

TEST(CatalogueTest, RowsThatShareACreator)
{
    // Both CRC rows have no hash object, yet DigestText still sums them, and on a missing file
    // they raise EFOpenError rather than the hash library's error.
    EXPECT_EQ(Catalogue()[kCrc32Row].create, nullptr);
    EXPECT_EQ(Catalogue()[kCrc64Row].create, nullptr);
    // The second BLAKE2 block repeats the first one's sizes with the same creators.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(Catalogue()[i].create, Catalogue()[46 + i].create) << "row " << i;
    // ASSERT rather than EXPECT because the next lines call these creators; row 9 is MD4 in kRows.
    ASSERT_NE(Catalogue()[9].create, nullptr);
    ASSERT_NE(Catalogue()[kMD5Row].create, nullptr);
    EXPECT_EQ(Catalogue()[9].create()->GetName(), "TMD4");
    EXPECT_EQ(Catalogue()[kMD5Row].create()->GetName(), "TMD5");
    // Every call builds a new object.
    EXPECT_NE(Catalogue()[kMD5Row].create().Get(), Catalogue()[kMD5Row].create().Get());
}

TEST(CatalogueTest, EveryRowBuildsItsClassAndHashesAFileLikeItsBytes)
{
    TempFolder folder;
    const TBytes data = TestBytes(3000, 5);
    const std::string file = folder.WriteFile("data.bin", data);
    for (const auto& expected : kRows) {
        const int32_t i = expected.index;
        const auto& row = Catalogue()[static_cast<size_t>(i)];
        // A row without a class name expects a null creator and nothing more.
        if (expected.className[0] == '\0') {
            EXPECT_EQ(row.create, nullptr) << "row " << i;
            continue;
        }
        ASSERT_NE(row.create, nullptr) << "row " << i;
        const Ref<IHash> hash = row.create();
        EXPECT_EQ(hash->GetName(), expected.className) << "row " << i;
        // Checks the built object's sizes and markers against its row in the shared class table.
        ExpectMatchesItsRow(hash);
        // Hashing the file by row index must give the same digest as hashing the same 3000 bytes
        // in memory with the object built from that row.
        EXPECT_EQ(DigestText(i, file), ToLowerHex(hash->ComputeBytes(data)->GetBytes())) << "row " << i;
    }
}

TEST(CatalogueTest, ACaptionSelectsTheFirstEntryEqualIgnoringCase)
{
    const std::vector<std::string> captions = Captions();
    // Matching is whole-caption and ignores only case. "Blake2B 384" skips row 2, whose caption
    // ends in a blank, and lands on 48. "Blake2B 160" matches rows 0 and 46, and the first wins.
    // "SHA-2 256" and the GOST text with one blank match nothing, because rows 14 and 20 carry
    // extra blanks. -1 means no match.
    const struct {
        const char* text;
        int32_t index;
    } cases[] = {{"md5", 10},         {"MD5", 10},
                 {"Blake2B 384", 48}, {"Blake2B 384 ", 2},
                 {"blake2s 256 ", 7}, {"Blake2S 256", 53},
                 {"CRC64", 73},       {"Blake2B 160", 0},
                 {"MD5 ", -1},        {"", -1},
                 {"SHA-2 256", -1},   {"GOST R 34.11-2012 256", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(tk::FindItemIgnoringCase(captions, c.text), c.index) << '"' << c.text << '"';
}

TEST(CatalogueTest, StoredIndexesOutsideTheListAreNotTaken)
{
    // -1, nothing selected, is accepted like any index from 0 to size-1; anything below -1 or at
    // or past the size is refused, down to INT32_MIN.
    for (const int32_t index : {-1, 0, 10, kCatalogueSize - 1})
        EXPECT_TRUE(tk::IsItemIndexAccepted(index, kCatalogueSize)) << index;
    for (const int32_t index : {-2, kCatalogueSize, 1000, INT32_MIN})
        EXPECT_FALSE(tk::IsItemIndexAccepted(index, kCatalogueSize)) << index;
}

TEST(DigestTextTest, EachEntryKindOnAFile)
{
    TempFolder folder;
    const std::string empty = folder.WriteFile("empty", TBytes());
    const std::string abc = folder.WriteFile("abc", BytesOf("abc"));
    const std::string digits = folder.WriteFile("digits", BytesOf("123456789"));

    // The CRC texts of an empty file keep their full width: eight zeros for CRC32 and sixteen f
    // digits for CRC64.
    EXPECT_EQ(DigestText(kMD5Row, empty), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DigestText(kMD5Row, abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(DigestText(9, abc), "a448017aaf21d8525fc10ae87aa6729d");
    EXPECT_EQ(DigestText(kCrc32Row, digits), "cbf43926");
    EXPECT_EQ(DigestText(kCrc64Row, digits), "caa717168609f281");
    EXPECT_EQ(DigestText(kCrc32Row, empty), "00000000");
    EXPECT_EQ(DigestText(kCrc64Row, empty), "ffffffffffffffff");
    // The Snefru rows: security level 8, 128 and 256 bits, the published values.
    EXPECT_EQ(DigestText(35, abc), "553d0648928299a0f22a275a02c83b10");
    EXPECT_EQ(DigestText(36, abc), "7d033205647a2af3dc8339f6cb25643c33ebc622d32979c4b612b02c4903031b");
    EXPECT_EQ(DigestText(35, empty), "8617f366566a011837f4fb4ba5bedea2");
    // Nothing selected computes nothing.
    EXPECT_EQ(DigestText(-1, abc), "");
    // One past the end selects nothing either and gives an empty text rather than raising.
    EXPECT_EQ(DigestText(kCatalogueSize, abc), "");
}

// The inner Snefru creator checks its arguments itself, level first.
TEST(CatalogueTest, TheSnefruCreatorRefusesLevelsBelowOneAndOtherSizes)
{
    // The level is checked before the size: {INT32_MIN, 20} has both wrong and still gets the
    // level message.
    const std::string lowLevel = "Snefru Security Level Cannot be Less than 1. Standard Level is 8";
    const std::string badSize = "Snefru HashSize Must be Either 128 bit(16 byte) or 256 bit(32 byte)";
    const struct {
        int32_t level;
        uint8_t size;
        const std::string& message;
    } refused[] = {{0, 16, lowLevel}, {-1, 32, lowLevel}, {INT32_MIN, 20, lowLevel}, {8, 0, badSize},
                   {8, 20, badSize},  {1, 64, badSize},   {8, 255, badSize}};
    for (const auto& c : refused)
        ExpectRaises<EArgumentHashKitException>([&] { HashFactory::CreateSnefru(c.level, c.size); }, c.message);
    // Level 1 is the lowest accepted; the built class's name carries the level and the bit size, 1
    // and 128 here.
    EXPECT_EQ(HashFactory::CreateSnefru(1, 16)->GetName(), "TSnefru_1_128");
    EXPECT_EQ(HashFactory::CreateSnefru(8, 32)->GetName(), "TSnefru_8_256");
    // Above the eight passes of the S-box table the class itself refuses.
    ExpectRaises<EArgumentInvalidHashKitException>([] { HashFactory::CreateSnefru(9, 16); },
                                                   "Specified SecurityLevel Is Invalid or UnSupported \"9\"");
}

TEST(DigestTextTest, AMissingFileRaises)
{
    TempFolder folder;
    const std::string missing = folder.File("missing");
    // A hash row reports a missing file through the hash library's argument exception, quoting the
    // path, while the CRC rows fail when the file is opened.
    try {
        DigestText(kMD5Row, missing);
        FAIL() << "no exception";
    } catch (const EArgumentHashKitException& e) {
        EXPECT_EQ(e.Message(), "File \"" + missing + "\" not found");
    }
    EXPECT_THROW(DigestText(kCrc32Row, missing), EFOpenError);
    EXPECT_THROW(DigestText(kCrc64Row, missing), EFOpenError);
}

} // namespace
