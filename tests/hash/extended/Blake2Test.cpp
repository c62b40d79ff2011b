// BLAKE2b and BLAKE2s: the configuration objects with their checks, key,
// salt, personalisation and tree parameters, names, clones, and every
// compression path.
#include "hash/core/HkCpuFeatures.h"
#include "support/CpuPaths.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/extended/HkBlake2B.h"
#include "hash/extended/HkBlake2S.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include "support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

// The catalogue's configurations: digest size only, no tree configuration,
// the key hashed as the first block.
QUARIX_REGISTER_HASH("TBlake2B_160", new TBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{20})), nullptr, true));
// Each digest size is written as uint8_t, which picks the byte overload of the configuration
// constructor; sizes are in bytes, so 32 here gives a 256-bit digest.
QUARIX_REGISTER_HASH("TBlake2B_256", new TBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{32})), nullptr, true));
QUARIX_REGISTER_HASH("TBlake2B_384", new TBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{48})), nullptr, true));
QUARIX_REGISTER_HASH("TBlake2B_512", new TBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{64})), nullptr, true));
QUARIX_REGISTER_HASH("TBlake2S_128", new TBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{16})), nullptr, true));
QUARIX_REGISTER_HASH("TBlake2S_160", new TBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{20})), nullptr, true));
QUARIX_REGISTER_HASH("TBlake2S_224", new TBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{28})), nullptr, true));
QUARIX_REGISTER_HASH("TBlake2S_256", new TBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{32})), nullptr, true));

namespace {

using namespace HkCpuFeatures;

// Raises exactly class E (not a subclass) with exactly `message`.
TBytes Pattern(int32_t length, int32_t from = 0)
{
    // Byte i is (from + i) mod 251, so Pattern(4) is 00 01 02 03 and Pattern(3, 250) is fa 00 01;
    // with from 0 and up to 251 bytes it is the 00 01 02 ... run that the keyed vectors use.
    TBytes bytes(length);
    for (int32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>((from + i) % 251);
    return bytes;
}

// Hashes the whole of data in one ComputeBytes call and returns the digest as lowercase hex; the
// same hash object can be passed again for another message.
std::string Hex(const Ref<IHash>& hash, const TBytes& data) { return ToLowerHex(hash->ComputeBytes(data)->GetBytes()); }

Ref<IBlake2BConfig> BConfig(int32_t size, const TBytes& key = {})
{
    Ref<IBlake2BConfig> config(new TBlake2BConfig(size));
    config->SetKey(key);
    return config;
}

// BLAKE2s counterpart of BConfig; here the size must lie in 1 .. 32 and the key may be at most 32
// bytes, or the constructor or SetKey raises.
Ref<IBlake2SConfig> SConfig(int32_t size, const TBytes& key = {})
{
    Ref<IBlake2SConfig> config(new TBlake2SConfig(size));
    config->SetKey(key);
    return config;
}

// The published values on each path of BLAKE2b (BLAKE2s has the portable
// one only), with the configurations that the known-answer files lack.
class Blake2PathTest : public testing::TestWithParam<TCpuPath> {};

// Each call must raise E with exactly the message built here: a fixed text followed by the refused
// value in double quotes.
TEST(Blake2ConfigTest, OutOfRangeValuesRaiseWithTheValueInTheMessage)
{
    using E = EArgumentOutOfRangeHashKitException;
    // The size messages name the variant, so the same value gives different texts for BLAKE2b and
    // BLAKE2s.
    const std::string b = "BLAKE2B HashSize must be restricted to one of the following [1 .. 64], ";
    const std::string s = "BLAKE2S HashSize must be restricted to one of the following [1 .. 32], ";
    ExpectRaises<E>([] { TBlake2BConfig(uint8_t{0}); }, b + "\"0\"");
    ExpectRaises<E>([] { TBlake2BConfig(uint8_t{65}); }, b + "\"65\"");
    // Only the int32_t overload can carry -1 to the check; a uint8_t argument could not be
    // negative at all.
    ExpectRaises<E>([] { TBlake2BConfig(int32_t{-1}); }, b + "\"-1\"");
    ExpectRaises<E>([] { TBlake2SConfig(uint8_t{33}); }, s + "\"33\"");
    ExpectRaises<E>([] { TBlake2SConfig(int32_t{0}); }, s + "\"0\"");
    // The setters run the same size check as the constructors, with the same message.
    ExpectRaises<E>([] { BConfig(64)->SetHashSize(65); }, b + "\"65\"");
    ExpectRaises<E>([] { SConfig(32)->SetHashSize(-7); }, s + "\"-7\"");
    // The key has an upper limit only, while salt and personalisation must have one exact length
    // (16 for BLAKE2b, 8 for BLAKE2s), so 15 and 17 are both refused below.
    ExpectRaises<E>([] { BConfig(64)->SetKey(TBytes(65)); }, "\"Key\" Length Must Not Be Greater Than 64, \"65\"");
    ExpectRaises<E>([] { SConfig(32)->SetKey(TBytes(33)); }, "\"Key\" Length Must Not Be Greater Than 32, \"33\"");
    ExpectRaises<E>([] { BConfig(64)->SetSalt(TBytes(15)); }, "\"Salt\" Length Must Be Equal To 16, \"15\"");
    ExpectRaises<E>([] { BConfig(64)->SetSalt(TBytes(17)); }, "\"Salt\" Length Must Be Equal To 16, \"17\"");
    ExpectRaises<E>([] { SConfig(32)->SetSalt(TBytes(9)); }, "\"Salt\" Length Must Be Equal To 8, \"9\"");
    ExpectRaises<E>([] { BConfig(64)->SetPersonalisation(TBytes(17)); },
                    "\"Personalisation\" Length Must Be Equal To 16, \"17\"");
    ExpectRaises<E>([] { SConfig(32)->SetPersonalisation(TBytes(7)); },
                    "\"Personalisation\" Length Must Be Equal To 8, \"7\"");
}

TEST(Blake2ConfigTest, BoundaryValuesAreStoredAndFailingSettersChangeNothing)
{
    // The ends of the range, 1 and 64 (32 for BLAKE2s), are stored as given.
    EXPECT_EQ(TBlake2BConfig(uint8_t{1}).GetHashSize(), 1);
    EXPECT_EQ(TBlake2BConfig(uint8_t{64}).GetHashSize(), 64);
    EXPECT_EQ(TBlake2SConfig(uint8_t{32}).GetHashSize(), 32);
    EXPECT_EQ(TBlake2BConfig::DefaultConfig()->GetHashSize(), 64);
    EXPECT_EQ(TBlake2SConfig::DefaultConfig()->GetHashSize(), 32);
    // DefaultConfig builds a new object on each call, so changing one default configuration never
    // reaches another.
    EXPECT_FALSE(TBlake2BConfig::DefaultConfig().Get() == TBlake2BConfig::DefaultConfig().Get());

    // Every array is set first, so the checks below can show that a refused setter leaves the
    // earlier values as they were.
    const Ref<IBlake2BConfig> config = BConfig(20, Pattern(64));
    config->SetSalt(Pattern(16));
    config->SetPersonalisation(Pattern(16, 3));
    EXPECT_THROW(config->SetHashSize(0), EArgumentOutOfRangeHashKitException);
    EXPECT_THROW(config->SetKey(TBytes(65)), EArgumentOutOfRangeHashKitException);
    EXPECT_THROW(config->SetSalt(TBytes(8)), EArgumentOutOfRangeHashKitException);
    EXPECT_EQ(config->GetHashSize(), 20);
    EXPECT_EQ(ToLowerHex(config->GetKey()), ToLowerHex(Pattern(64)));
    EXPECT_EQ(ToLowerHex(config->GetSalt()), ToLowerHex(Pattern(16)));
    // An empty key or salt is accepted and stored empty even though a salt must otherwise be
    // exactly 16 bytes long.
    config->SetKey(TBytes());
    config->SetSalt(TBytes());
    EXPECT_TRUE(config->GetKey().Empty());
    EXPECT_TRUE(config->GetSalt().Empty());
}

TEST(Blake2ConfigTest, ArraysAreCopiedInSharedOutAndClearZeroesTheKeyInPlace)
{
    // SetKey copies its argument: changing the caller's array afterwards leaves the stored first
    // byte at 1.
    TBytes key = Pattern(10, 1);
    const Ref<IBlake2BConfig> config = BConfig(32, key);
    key[0] = 0xFF;
    EXPECT_EQ(config->GetKey()[0], 1);
    // GetKey, unlike SetKey, hands out the stored array itself, so held and a second GetKey share
    // one array and held sees what Clear does.
    const TBytes held = config->GetKey();
    EXPECT_TRUE(held.SameArray(config->GetKey()));

    // Clear overwrites the key bytes with zeros in place and keeps the length, here 10.
    config->Clear();
    EXPECT_EQ(ToLowerHex(held), "00000000000000000000");
    EXPECT_EQ(config->GetKey().Length(), 10);
    // A cleared key still makes a keyed hash: its length is in byte 1.
    Ref<IBlake2BTreeConfig> tree;
    EXPECT_EQ(Blake2BParameterWords(config, tree)[0], 0x01010A20u);

    // Clear on a configuration with no key leaves the key empty.
    const Ref<IBlake2SConfig> empty = SConfig(16);
    empty->Clear();
    EXPECT_TRUE(empty->GetKey().Empty());
}

TEST(Blake2ConfigTest, CloneGivesEqualValuesInArraysOfItsOwn)
{
    const Ref<IBlake2SConfig> config = SConfig(28, Pattern(32));
    config->SetSalt(Pattern(8, 5));
    config->SetPersonalisation(Pattern(8, 9));
    // Clone copies the values into arrays of its own, checked for each getter below.
    const Ref<IBlake2SConfig> clone = config->Clone();
    EXPECT_EQ(clone->GetHashSize(), 28);
    // The loop walks three pointers to member functions; each is called on both objects, comparing
    // the contents and then checking that the arrays differ.
    for (const auto& get : {&IBlake2SConfig::GetKey, &IBlake2SConfig::GetSalt, &IBlake2SConfig::GetPersonalisation}) {
        EXPECT_EQ(ToLowerHex(((*clone).*get)()), ToLowerHex(((*config).*get)()));
        EXPECT_FALSE(((*clone).*get)().SameArray(((*config).*get)()));
    }
    // Clearing the source zeroes only its own key, so the clone's byte 1 keeps Pattern(32)[1],
    // which is 1.
    config->Clear();
    EXPECT_EQ(clone->GetKey()[1], 1);
}

TEST(Blake2TreeConfigTest, SettersCheckTheirBounds)
{
    using E = EArgumentInvalidHashKitException;
    const Ref<IBlake2BTreeConfig> b(new TBlake2BTreeConfig());
    const Ref<IBlake2STreeConfig> s(new TBlake2STreeConfig());
    ExpectRaises<E>([&] { b->SetMaxDepth(0); }, "MaxDepth Value Should be Between [1 .. 255] for Blake2B");
    ExpectRaises<E>([&] { s->SetMaxDepth(0); }, "MaxDepth Value Should be Between [1 .. 255] for Blake2S");
    ExpectRaises<E>([&] { b->SetInnerHashSize(65); }, "InnerHashSize Value Should be Between [0 .. 64] for Blake2B");
    ExpectRaises<E>([&] { s->SetInnerHashSize(33); }, "InnerHashSize Value Should be Between [0 .. 32] for Blake2S");
    ExpectRaises<E>([&] { s->SetNodeOffset(uint64_t{1} << 48); },
                    "NodeOffset Value Should be Between [0 .. (2^48-1)] for Blake2S");
    // After the refused calls the values at construction remain: MaxDepth 0, InnerHashSize 64 and
    // NodeOffset 0.
    EXPECT_EQ(b->GetMaxDepth(), 0);
    EXPECT_EQ(b->GetInnerHashSize(), 64);
    EXPECT_EQ(s->GetNodeOffset(), 0u);

    b->SetMaxDepth(1);
    EXPECT_EQ(b->GetMaxDepth(), 1);
    b->SetMaxDepth(255);
    b->SetInnerHashSize(64);
    s->SetInnerHashSize(32);
    // Fan-out has no check here; 0 and 255 are both stored.
    b->SetFanOut(0);
    b->SetFanOut(255);
    b->SetNodeDepth(255);
    b->SetNodeOffset(~uint64_t{0});
    // 2^48 - 1 is the largest node offset that BLAKE2s accepts.
    s->SetNodeOffset((uint64_t{1} << 48) - 1);
    EXPECT_EQ(b->GetMaxDepth(), 255);
    EXPECT_EQ(b->GetFanOut(), 255);
    EXPECT_EQ(b->GetNodeOffset(), ~uint64_t{0});
    EXPECT_EQ(s->GetNodeOffset(), (uint64_t{1} << 48) - 1);
}

TEST(Blake2TreeConfigTest, CloneCopiesAllSevenFieldsEvenAMaxDepthOfZero)
{
    // MaxDepth is left at its value from construction, 0, which no setter can store, so the clone
    // must copy it unchecked.
    const Ref<IBlake2STreeConfig> tree(new TBlake2STreeConfig());
    tree->SetFanOut(3);
    tree->SetNodeDepth(4);
    tree->SetInnerHashSize(5);
    tree->SetLeafSize(6);
    tree->SetNodeOffset(7);
    tree->SetIsLastNode(true);
    const Ref<IBlake2STreeConfig> clone = tree->Clone();
    // The clone is a separate object holding the same seven values.
    EXPECT_FALSE(clone.Get() == tree.Get());
    EXPECT_EQ(clone->GetMaxDepth(), 0);
    EXPECT_EQ(clone->GetFanOut(), 3);
    EXPECT_EQ(clone->GetNodeDepth(), 4);
    EXPECT_EQ(clone->GetInnerHashSize(), 5);
    EXPECT_EQ(clone->GetLeafSize(), 6u);
    EXPECT_EQ(clone->GetNodeOffset(), 7u);
    EXPECT_TRUE(clone->GetIsLastNode());
}

// Serialises the first eight words little-endian, giving the parameter block in byte order: 64
// bytes for 64-bit words, 32 for 32-bit ones.
template <class Word>
std::string BlockHex(const TDynArray<Word>& words)
{
    // Eight words times the word size: 64 bytes for BLAKE2b, 32 for BLAKE2s.
    TBytes bytes(8 * sizeof(Word));
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t k = 0; k < static_cast<int32_t>(sizeof(Word)); ++k)
            bytes[i * static_cast<int32_t>(sizeof(Word)) + k] = static_cast<uint8_t>(words[i] >> (8 * k));
    return ToLowerHex(bytes);
}

TEST(Blake2ParameterBlockTest, FieldsStandWhereRfc7693PutsThem)
{
    // After the four bytes spelt out, the remaining 60 bytes of the BLAKE2b block are zero,
    // written as 120 hex digits.
    const std::string zeros(120, '0');
    Ref<IBlake2BTreeConfig> none;
    // 20 00 01 01 means digest 32 bytes, no key, fan-out 1 and depth 1, with every other field
    // zero.
    EXPECT_EQ(BlockHex(Blake2BParameterWords(BConfig(32), none)), "20000101" + zeros);
    // The sequential tree configuration was stored into the caller's variable.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetFanOut(), 1);
    EXPECT_EQ(none->GetMaxDepth(), 1);
    EXPECT_EQ(none->GetLeafSize(), 0u);
    EXPECT_EQ(none->GetInnerHashSize(), 0);

    Ref<IBlake2STreeConfig> noneS;
    // The BLAKE2s block is 32 bytes, so 28 zero bytes (56 hex digits) follow digest 16, key 0,
    // fan-out 1 and depth 1.
    EXPECT_EQ(BlockHex(Blake2SParameterWords(SConfig(16), noneS)), "10000101" + std::string(56, '0'));

    Ref<IBlake2BTreeConfig> created(new TBlake2BTreeConfig());
    // A fresh tree configuration yields fan-out 0 and depth 0, a leaf length of 64 (40 00 00 00),
    // offset 0, node depth 0 and inner length 64 (the 40 after 00).
    EXPECT_EQ(BlockHex(Blake2BParameterWords(BConfig(64), created)), "40000000"
                                                                     "40000000"
                                                                     "0000000000000000"
                                                                     "0040" +
                                                                         std::string(92, '0'));

    const Ref<IBlake2BConfig> full = BConfig(48, Pattern(5));
    full->SetSalt(Pattern(16, 0x10));
    full->SetPersonalisation(Pattern(16, 0x20));
    Ref<IBlake2BTreeConfig> tree(new TBlake2BTreeConfig());
    tree->SetFanOut(2);
    tree->SetMaxDepth(3);
    tree->SetLeafSize(0x04030201);
    tree->SetNodeOffset(0x0807060504030201);
    tree->SetNodeDepth(9);
    tree->SetInnerHashSize(10);
    tree->SetIsLastNode(true); // acts at finalisation only
    // 30 05 02 03 is digest 48, key 5, fan-out 2 and depth 3; the leaf length and offset appear in
    // little-endian order, then node depth 9 and inner length 10, 14 reserved zero bytes, salt and
    // personalisation.
    EXPECT_EQ(BlockHex(Blake2BParameterWords(full, tree)), "30050203"
                                                           "01020304"
                                                           "0102030405060708"
                                                           "090a" +
                                                               std::string(28, '0') + ToLowerHex(Pattern(16, 0x10)) +
                                                               ToLowerHex(Pattern(16, 0x20)));

    const Ref<IBlake2SConfig> fullS = SConfig(32, Pattern(32));
    fullS->SetSalt(Pattern(8, 0x10));
    fullS->SetPersonalisation(Pattern(8, 0x20));
    Ref<IBlake2STreeConfig> treeS(new TBlake2STreeConfig());
    treeS->SetMaxDepth(255);
    treeS->SetNodeOffset(0x060504030201);
    // 20 20 00 ff is digest 32, key 32, fan-out 0 from construction and depth 255; then leaf
    // length 32, a six-byte offset, node depth 0, inner length 32 (0x20), salt and
    // personalisation.
    EXPECT_EQ(BlockHex(Blake2SParameterWords(fullS, treeS)), "202000ff"
                                                             "20000000"
                                                             "010203040506"
                                                             "0020" +
                                                                 ToLowerHex(Pattern(8, 0x10)) +
                                                                 ToLowerHex(Pattern(8, 0x20)));
}

// A configuration of another class, which checks nothing: the hash's
// Initialize must refuse what the library's own classes never hold.
class TLaxConfig final : public TInterfacedObject, public virtual IBlake2BConfig {
public:
    // Every setter stores its argument unchecked, so the test can put values into the
    // configuration that TBlake2BConfig's own setters would refuse.
    TBytes GetPersonalisation() override { return Personalisation; }
    void SetPersonalisation(const TBytes& value) override { Personalisation = value; }
    TBytes GetSalt() override { return Salt; }
    void SetSalt(const TBytes& value) override { Salt = value; }
    TBytes GetKey() override { return Key; }
    void SetKey(const TBytes& value) override { Key = value; }
    int32_t GetHashSize() override { return HashSize; }
    void SetHashSize(int32_t value) override { HashSize = value; }
    // Clone hands back this same object, so anything holding a clone still sees the fields that
    // the test changes.
    Ref<IBlake2BConfig> Clone() override { return Ref<IBlake2BConfig>(this); }
    void Clear() override {}
    TBytes Personalisation, Salt, Key;
    // The hash is built while the fields hold these values; the test changes them only afterwards.
    int32_t HashSize = 64;
};

class TLaxTreeConfig final : public TInterfacedObject, public virtual IBlake2BTreeConfig {
public:
    uint8_t GetFanOut() override { return 1; }
    void SetFanOut(uint8_t) override {}
    uint8_t GetMaxDepth() override { return 1; }
    void SetMaxDepth(uint8_t) override {}
    uint8_t GetNodeDepth() override { return 0; }
    void SetNodeDepth(uint8_t) override {}
    uint8_t GetInnerHashSize() override { return 65; }
    void SetInnerHashSize(uint8_t) override {}
    uint32_t GetLeafSize() override { return 0; }
    void SetLeafSize(uint32_t) override {}
    uint64_t GetNodeOffset() override { return 0; }
    void SetNodeOffset(uint64_t) override {}
    bool GetIsLastNode() override { return false; }
    void SetIsLastNode(bool) override {}
    Ref<IBlake2BTreeConfig> Clone() override { return Ref<IBlake2BTreeConfig>(this); }
};

TEST(Blake2ParameterBlockTest, ValidationRefusesValuesOfOtherConfigurationClassesInOrder)
{
    using E = EArgumentOutOfRangeHashKitException;
    auto* lax = new TLaxConfig();
    const Ref<IBlake2BConfig> config(lax);
    const Ref<IHash> hash(new TBlake2B(config, Ref<IBlake2BTreeConfig>(new TLaxTreeConfig()), true));
    // Size and key are both wrong here, and the size message comes out, so size is checked before
    // the key.
    lax->HashSize = 65;
    lax->Key = TBytes(70);
    ExpectRaises<E>([&] { hash->Initialize(); },
                    "BLAKE2B HashSize must be restricted to one of the following [1 .. 64], \"65\"");
    lax->HashSize = 64;
    // ComputeBytes raises the key error as well, so it runs the same checks.
    ExpectRaises<E>([&] { hash->ComputeBytes(TBytes()); }, "\"Key\" Length Must Not Be Greater Than 64, \"70\"");
    lax->Key = TBytes();
    lax->Personalisation = TBytes(3);
    lax->Salt = TBytes(4);
    // Personalisation and salt are both wrong, and the personalisation message wins; then each
    // field is mended in turn so that the next check is reached, ending at the tree.
    ExpectRaises<E>([&] { hash->Initialize(); }, "\"Personalisation\" Length Must Be Equal To 16, \"3\"");
    lax->Personalisation = TBytes();
    ExpectRaises<E>([&] { hash->Initialize(); }, "\"Salt\" Length Must Be Equal To 16, \"4\"");
    lax->Salt = TBytes();
    ExpectRaises<E>([&] { hash->Initialize(); }, "Tree Inner Hash Size Must Not Be Greater Than 64, \"65\"");
}

// No configuration: the default one, digest size 64 (BLAKE2s: 32).
TEST(Blake2HashTest, NoConfigurationGivesTheLargestDigest)
{
    // With no configuration, BLAKE2s gives a 32-byte digest (64 hex digits), here the known answer
    // for "abc".
    const Ref<IHash> s256(new TBlake2S(nullptr, nullptr, true));
    EXPECT_EQ(Hex(s256, BytesOf("abc")), "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982");
}

TEST(Blake2HashTest, ARangeOutsideTheArrayRaises)
{
    const Ref<IHash> hash(new TBlake2S(nullptr, nullptr, true));
    hash->Initialize();
    // The range is checked against the array's length: 5 + 10 passes the end of 8 bytes, and a
    // negative length is refused even at index 0.
    ExpectRaises<EArgumentOutOfRangeHashKitException>(
        [&] { hash->TransformBytes(TBytes(8), 5, 10); },
        "The range of 10 bytes at index 5 lies outside the array of 8 bytes");
    ExpectRaises<EArgumentOutOfRangeHashKitException>(
        [&] { hash->TransformBytes(TBytes(8), 0, -1); },
        "The range of -1 bytes at index 0 lies outside the array of 8 bytes");
}

// The official BLAKE2 known answers: key 00 01 02 ..., message 00 01 ... of
// the given length.
struct KeyedAnswer {
    // big chooses BLAKE2b (true) or BLAKE2s (false); digest is the expected output in lowercase
    // hex.
    bool big;
    int32_t messageLength;
    const char* digest;
};
const KeyedAnswer kKeyedAnswers[] = {
    {true, 0,
     "10ebb67700b1868efb4417987acf4690ae9d972fb7a590c2f02871799aaa4786b5e996e8f0f4eb981fc214b005f42d2ff4233499391653df7"
     "aefcbc13fc51568"},
    {true, 1,
     "961f6dd1e4dd30f63901690c512e78e4b45e4742ed197c3c5e45c549fd25f2e4187b0bc9fe30492b16b0d0bc4ef9b0f34c7003fac09a5ef15"
     "32e69430234cebd"},
    {false, 0, "48a8997da407876b3d79c0d92325ad3b89cbb754d86ab71aee047ad345fd2c49"},
    {false, 1, "40d15fee7c328830166ac3f918650f807e7e01e177258cdc0a39b11f598066f1"},
};

// The key fills the whole key field, 64 bytes 00 .. 3f for BLAKE2b and 32 bytes for BLAKE2s;
// doTransformKeyBlock goes through as the constructor's third argument.
Ref<IHash> KeyedHash(bool big, bool doTransformKeyBlock = true)
{
    if (big)
        return Ref<IHash>(new TBlake2B(BConfig(64, Pattern(64)), nullptr, doTransformKeyBlock));
    return Ref<IHash>(new TBlake2S(SConfig(32, Pattern(32)), nullptr, doTransformKeyBlock));
}

TEST_P(Blake2PathTest, KeyedKnownAnswers)
{
    const ScopedAllow narrowed(GetParam().features);
    for (const KeyedAnswer& answer : kKeyedAnswers) {
        const Ref<IHash> hash = KeyedHash(answer.big);
        // Pattern(messageLength) gives the message 00 01 ... of the vectors; the length is printed
        // on a mismatch.
        EXPECT_EQ(Hex(hash, Pattern(answer.messageLength)), answer.digest) << answer.messageLength;
        // TransformFinal leaves the key block held again: the next
        // digest is the keyed digest of the empty message.
        EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), kKeyedAnswers[answer.big ? 0 : 2].digest);
    }
}

TEST(Blake2HashTest, WithoutTheKeyBlockTheDigestIsNeitherKeyedNorUnkeyed)
{
    for (const bool big : {true, false}) {
        // With the key set but its block not hashed, the digest of the empty message differs from
        // both the keyed one and the unkeyed one.
        const std::string skipped = Hex(KeyedHash(big, false), TBytes());
        EXPECT_NE(skipped, Hex(KeyedHash(big, true), TBytes()));
        const Ref<IHash> unkeyed =
            big ? Ref<IHash>(new TBlake2B(nullptr, nullptr, true)) : Ref<IHash>(new TBlake2S(nullptr, nullptr, true));
        EXPECT_NE(skipped, Hex(unkeyed, TBytes()));
    }
}

TEST(Blake2HashTest, ConfigurationChangesTakeEffectAtTheNextInitialize)
{
    const Ref<IBlake2SConfig> config = SConfig(32);
    const Ref<IHash> hash(new TBlake2S(config, nullptr, true));
    // The hash holds the configuration object itself, so the key set after construction is used
    // from the next Initialize, which Hex's ComputeBytes reaches.
    config->SetKey(Pattern(32));
    // Size 32 with key Pattern(32) is KeyedHash(false), so the answer is the BLAKE2s empty-message
    // entry.
    EXPECT_EQ(Hex(hash, TBytes()), kKeyedAnswers[2].digest);
    // The digest length stays the one fixed at creation.
    config->SetHashSize(16);
    EXPECT_EQ(hash->GetHashSize(), 32);
}

// Expected digests from Python's hashlib (an independent BLAKE2), message
// bytes i mod 251 for i = 0 .. 299.
TEST_P(Blake2PathTest, SaltPersonalisationAndTreeParametersAgreeWithAnIndependentImplementation)
{
    // 300 bytes span more than two 128-byte BLAKE2b blocks and four 64-byte BLAKE2s blocks, so
    // several compressions run before the final one.
    const TBytes message = Pattern(300);
    const Ref<IBlake2BConfig> b = BConfig(48, Pattern(10, 1));
    b->SetSalt(Pattern(16, 16));
    // The personalisation strings are exactly 16 and 8 bytes long, the lengths the setters demand.
    b->SetPersonalisation(BytesOf("Quarix personal!"));
    const Ref<IBlake2SConfig> s = SConfig(20, Pattern(32));
    s->SetSalt(Pattern(8, 8));
    s->SetPersonalisation(BytesOf("Quarix!!"));

    const Ref<IBlake2BTreeConfig> tree(new TBlake2BTreeConfig());
    tree->SetFanOut(2);
    tree->SetMaxDepth(2);
    tree->SetLeafSize(4096);
    tree->SetNodeOffset(3);
    tree->SetNodeDepth(1);
    tree->SetInnerHashSize(64);
    // Each field of wide is set to an extreme: fan-out 0, depth 255, leaf length 0, an offset
    // using all 64 bits, node depth 255 and inner length 0.
    const Ref<IBlake2BTreeConfig> wide(new TBlake2BTreeConfig());
    wide->SetFanOut(0);
    wide->SetMaxDepth(255);
    wide->SetLeafSize(0);
    wide->SetNodeOffset(0x0102030405060708);
    wide->SetNodeDepth(255);
    wide->SetInnerHashSize(0);
    const Ref<IBlake2STreeConfig> treeS(new TBlake2STreeConfig());
    treeS->SetFanOut(2);
    treeS->SetMaxDepth(2);
    treeS->SetLeafSize(4096);
    // The largest 48-bit offset that BLAKE2s accepts.
    treeS->SetNodeOffset((uint64_t{1} << 48) - 1);
    treeS->SetNodeDepth(1);
    treeS->SetInnerHashSize(32);

    const ScopedAllow narrowed(GetParam().features);
    EXPECT_EQ(Hex(Ref<IHash>(new TBlake2B(b, nullptr, true)), message),
              "d81aa9f8bfa7218b9919351dc847d745d8c5047464afee438002d2aae9e613a4264845f8d9e652d76e58b55c69ce06c4");
    EXPECT_EQ(Hex(Ref<IHash>(new TBlake2S(s, nullptr, true)), message), "a71ada9d44ca1defba1feee8c752144303c2c401");
    // The same tree object serves both hashes; only the last-node flag changes, and the two
    // expected digests differ.
    tree->SetIsLastNode(false);
    EXPECT_EQ(Hex(Ref<IHash>(new TBlake2B(BConfig(64), tree, true)), message),
              "d52a6cf033bb1edd2c3600783bf6a60dfc1329801d55b878fa70a4cf9bc036be09cfea3abdd7f01b272856984112a196645cb"
              "e0a8de0a0250566d163c744b969");
    tree->SetIsLastNode(true);
    EXPECT_EQ(Hex(Ref<IHash>(new TBlake2B(BConfig(64), tree, true)), message),
              "675ad1be1db7169486e1492512ebef243562842d4dfd18f6184371b6ce2f1f1a7cb942bbc212da5dd681cad8deb13a099ec40"
              "0dab26b40112a96a38c392f3682");
    EXPECT_EQ(Hex(Ref<IHash>(new TBlake2B(BConfig(64), wide, true)), message),
              "07a9d7b1b360894438e991d308af442a44d94afd9752c798da59581231149ef423b4e616cf7c84e0e750fc769827b23da0cad"
              "64ebe59a26dd3588d5ad75dd0c0");
    treeS->SetIsLastNode(false);
    EXPECT_EQ(Hex(Ref<IHash>(new TBlake2S(SConfig(32), treeS, true)), message),
              "870e7e590a1573446ea2ecbb670f944f34865fdecc4aa68fb0c524955ece424f");
    treeS->SetIsLastNode(true);
    EXPECT_EQ(Hex(Ref<IHash>(new TBlake2S(SConfig(32), treeS, true)), message),
              "f1d8464ac123fb8cea248e39f5bbe16618bceb99dab918862c5469664c4b284e");
}

TEST(Blake2HashTest, CloneSharesNoStateAndNoConfiguration)
{
    const Ref<IBlake2BConfig> config = BConfig(64, Pattern(64));
    const Ref<IBlake2BTreeConfig> tree(new TBlake2BTreeConfig());
    tree->SetMaxDepth(1);
    tree->SetFanOut(1);
    const Ref<IHash> hash(new TBlake2B(config, tree, true));
    const TBytes message = Pattern(500);
    // The one-shot digest of all 500 bytes is the reference for the clone.
    const std::string expected = Hex(hash, message);

    hash->Initialize();
    hash->TransformBytes(message, 0, 200);
    // The clone is taken in the middle of a message, after 200 of its 500 bytes.
    const Ref<IHash> clone = hash->Clone();
    // Changing the source's configuration objects does not reach the clone.
    config->Clear();
    tree->SetIsLastNode(true);
    // The clone hashes the remaining 300 bytes, so it has seen the whole message.
    clone->TransformBytes(message, 200, 300);
    EXPECT_EQ(ToLowerHex(clone->TransformFinal()->GetBytes()), expected);
    // The clone's next message starts from the cloned key.
    EXPECT_EQ(Hex(clone, message), expected);
}

// Every block edge and random splits: each instruction-set path other than
// the portable one gives the portable path's digest, keyed or not, for every
// digest size class.
class Blake2FastPathTest : public testing::TestWithParam<TCpuPath> {};

TEST_P(Blake2FastPathTest, AgreesWithThePortablePath)
{
    // Unkeyed and keyed hashes of both variants, with the keyed ones at shorter digests (20 and 16
    // bytes) and short keys (7 and 3 bytes).
    const std::vector<std::function<Ref<IHash>()>> makers = {
        [] { return Ref<IHash>(new TBlake2B(BConfig(64), nullptr, true)); },
        [] { return Ref<IHash>(new TBlake2B(BConfig(20, Pattern(7)), nullptr, true)); },
        [] { return Ref<IHash>(new TBlake2S(SConfig(32), nullptr, true)); },
        [] { return Ref<IHash>(new TBlake2S(SConfig(16, Pattern(3)), nullptr, true)); },
    };
    const TBytes message = TestBytes(1200, 77);
    SplitRandom random(3);
    for (const auto& make : makers) {
        // The portable path is built with the same maker, so the reference differs from the hash
        // under test only in the path.
        const Ref<IHash> portable = MakeOn({"portable", 0}, make);
        const Ref<IHash> hash = MakeOn(GetParam(), make);
        // The step is 1 + length / 40: every length from 0 to 40 is tried, and at 400 the step is
        // 11.
        for (int32_t length = 0; length <= 1100; length += 1 + length / 40) {
            const std::string expected = Hex(portable, TBytes::FromRange(message.Data(), length));
            hash->Initialize();
            for (int32_t index = 0; index < length;) {
                // A piece never exceeds what remains; a piece of 0 bytes leaves index where it was
                // and the loop draws again.
                const auto piece = static_cast<int32_t>(std::min<uint32_t>(random.Below(300), length - index));
                hash->TransformBytes(message, index, piece);
                index += piece;
            }
            // ASSERT ends the test at the first mismatch, naming the hash and the length.
            ASSERT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), expected)
                << hash->GetName() << " length " << length;
        }
    }
}

// The hash from which both lists of paths below are built.
Ref<IHash> DefaultBlake2B() { return Ref<IHash>(new TBlake2B(BConfig(64), nullptr, true)); }

// Blake2PathTest gets the list from CpuPathsOf and Blake2FastPathTest the one from FastCpuPathsOf.
INSTANTIATE_TEST_SUITE_P(Paths, Blake2PathTest, testing::ValuesIn(CpuPathsOf(DefaultBlake2B)), CpuPathName);
INSTANTIATE_TEST_SUITE_P(Paths, Blake2FastPathTest, testing::ValuesIn(FastCpuPathsOf(DefaultBlake2B)), CpuPathName);
// A processor with none of the fast paths has nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Blake2FastPathTest);

} // namespace
