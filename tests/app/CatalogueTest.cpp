#include "app/Digest.h"
#include "app/HashFactory.h"
#include "app/MainRules.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/Exception.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"
#include "toolkit/ListRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The algorithm list selects by caption and takes stored indexes with the
// toolkit's list rules; these cases pin them to the catalogue's captions.

// The list exactly as users see it, blanks at the ends and inside included.
// clang-format off
const char* const kCaptions[kCatalogueSize] = {
    "Blake2B 160", "Blake2B 256", "Blake2B 384 ", "Blake2B 512", "Blake2S 128", "Blake2S 160", "Blake2S 224",
    "Blake2S 256 ", "MD2", "MD4", "MD5", "SHA-0", "SHA-1", "SHA-2 224", "SHA-2 256 ", "SHA-2 384", "SHA-2 512",
    "SHA-2 512-224", "SHA-2 512-256", "GOST 34.11-94", "GOST R 34.11-2012  256", "GOST R 34.11-2012 512  ",
    "Grindahl 256", "Grindahl 512", "Has-160", "RIPEMD 128", "RIPEMD 160", "RIPEMD 256", "RIPEMD 320 ",
    "Tiger 128 (5)", "Tiger 160 (5)", "Tiger 192 (5)", "Tiger2 128 (5)", "Tiger2 160 (5)", "Tiger2 192 (5)",
    "Snefru 128", "Snefru 256 ", "Haval 128 (5)", "Haval 160 (5) ", "Haval 192 (5)", "Haval 224 (5)",
    "Haval 256 (5)", "Panama", "RadioGatun32 ", "RadioGatun64", "WhirlPool", "Blake2B 160", "Blake2B 256",
    "Blake2B 384", "Blake2B 512", "Blake2S 128", "Blake2S 160", "Blake2S 224", "Blake2S 256", "SHA-3 224",
    "SHA-3 256", "SHA-3 384", "SHA-3 512", "Keccak 224", "Keccak 256", "Keccak 288", "Keccak 384", "Keccak 512",
    "Adler 32", "CRC32", "MurmurHash3 x86_128", "MurmurHash3 x64_128 ", "FNV64", "FNV1a64", "Murmur2_64",
    "SipHash2_4", "XXHash64", "XXHash32", "CRC64", "Blake3_256"};

// The class each row builds, by its name and digest size ("" where the row
// has no hash object).
// clang-format off
const struct {
    const char* name;
    int32_t hashSize;
} kRowClasses[kCatalogueSize] = {
    {"TBlake2B_160", 20}, {"TBlake2B_256", 32}, {"TBlake2B_384", 48}, {"TBlake2B_512", 64}, {"TBlake2S_128", 16},
    {"TBlake2S_160", 20}, {"TBlake2S_224", 28}, {"TBlake2S_256", 32}, {"TMD2", 16}, {"TMD4", 16},
    {"TMD5", 16}, {"TSHA0", 20}, {"TSHA1", 20}, {"TSHA2_224", 28}, {"TSHA2_256", 32},
    {"TSHA2_384", 48}, {"TSHA2_512", 64}, {"TSHA2_512_224", 28}, {"TSHA2_512_256", 32}, {"TGost", 32},
    {"TGOST3411_2012_256", 32}, {"TGOST3411_2012_512", 64}, {"TGrindahl256", 32}, {"TGrindahl512", 64}, {"THAS160", 20},
    {"TRIPEMD128", 16}, {"TRIPEMD160", 20}, {"TRIPEMD256", 32}, {"TRIPEMD320", 40}, {"TTiger_5_128", 16},
    {"TTiger_5_160", 20}, {"TTiger_5_192", 24}, {"TTiger2_5_128", 16}, {"TTiger2_5_160", 20}, {"TTiger2_5_192", 24},
    {"TSnefru_8_128", 16}, {"TSnefru_8_256", 32}, {"THaval_5_128", 16}, {"THaval_5_160", 20}, {"THaval_5_192", 24},
    {"THaval_5_224", 28}, {"THaval_5_256", 32}, {"TPanama", 32}, {"TRadioGatun32", 32}, {"TRadioGatun64", 32},
    {"TWhirlPool", 64}, {"TBlake2B_160", 20}, {"TBlake2B_256", 32}, {"TBlake2B_384", 48}, {"TBlake2B_512", 64},
    {"TBlake2S_128", 16}, {"TBlake2S_160", 20}, {"TBlake2S_224", 28}, {"TBlake2S_256", 32}, {"TSHA3_224", 28},
    {"TSHA3_256", 32}, {"TSHA3_384", 48}, {"TSHA3_512", 64}, {"TKeccak_224", 28}, {"TKeccak_256", 32},
    {"TKeccak_288", 36}, {"TKeccak_384", 48}, {"TKeccak_512", 64}, {"TAdler32", 4}, {"", 0},
    {"TMurmurHash3_x86_128", 16}, {"TMurmurHash3_x64_128", 16}, {"TFNV64", 8}, {"TFNV1a64", 8}, {"TMurmur2_64", 8},
    {"TSipHash2_4", 8}, {"TXXHash64", 8}, {"TXXHash32", 4}, {"", 0}, {"TBlake3_256", 32},
};
// clang-format on
// clang-format on

std::vector<std::string> Captions()
{
    std::vector<std::string> captions;
    for (const TCatalogueRow& row : Catalogue())
        captions.emplace_back(row.caption);
    return captions;
}

TEST(CatalogueTest, SeventyFiveRowsWithTheirExactCaptions)
{
    ASSERT_EQ(Catalogue().size(), size_t{kCatalogueSize});
    for (int32_t i = 0; i < kCatalogueSize; ++i)
        EXPECT_EQ(std::string(Catalogue()[static_cast<size_t>(i)].caption), kCaptions[i]) << "row " << i;
}

TEST(CatalogueTest, RowsThatShareACreator)
{
    EXPECT_EQ(Catalogue()[kCrc32Row].create, nullptr);
    EXPECT_EQ(Catalogue()[kCrc64Row].create, nullptr);
    // The second BLAKE2 block repeats the first one's sizes with the same creators.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(Catalogue()[i].create, Catalogue()[46 + i].create) << "row " << i;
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
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        const auto& row = Catalogue()[static_cast<size_t>(i)];
        if (kRowClasses[i].name[0] == '\0') {
            EXPECT_EQ(row.create, nullptr) << "row " << i;
            continue;
        }
        ASSERT_NE(row.create, nullptr) << "row " << i;
        const Ref<IHash> hash = row.create();
        EXPECT_EQ(hash->GetName(), kRowClasses[i].name) << "row " << i;
        EXPECT_EQ(hash->GetHashSize(), kRowClasses[i].hashSize) << "row " << i;
        EXPECT_EQ(DigestText(i, file), ToLowerHex(hash->ComputeBytes(data)->GetBytes())) << "row " << i;
    }
}

TEST(CatalogueTest, ACaptionSelectsTheFirstEntryEqualIgnoringCase)
{
    const std::vector<std::string> captions = Captions();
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
    for (const int32_t index : {-1, 0, 10, 74})
        EXPECT_TRUE(tk::IsItemIndexAccepted(index, kCatalogueSize)) << index;
    for (const int32_t index : {-2, 75, 1000, INT32_MIN})
        EXPECT_FALSE(tk::IsItemIndexAccepted(index, kCatalogueSize)) << index;
}

TEST(DigestTextTest, EachEntryKindOnAFile)
{
    TempFolder folder;
    const std::string empty = folder.WriteFile("empty", TBytes());
    const std::string abc = folder.WriteFile("abc", BytesOf("abc"));
    const std::string digits = folder.WriteFile("digits", BytesOf("123456789"));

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
    EXPECT_EQ(DigestText(kCatalogueSize, abc), "");
}

// The inner Snefru creator checks its arguments itself, level first.
TEST(CatalogueTest, TheSnefruCreatorRefusesLevelsBelowOneAndOtherSizes)
{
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
