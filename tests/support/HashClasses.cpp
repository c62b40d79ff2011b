/*
 * Holds a table of the hash classes the tests know. For each registered name, a row gives a
 * factory, the expected digest and block sizes in bytes, and the interfaces the object should
 * expose, as marker bits. HashClassRows and FindHashClassRow give other tests access to the table.
 * ExpectMatchesItsRow takes a made object, looks up its row by the name the object reports, and
 * compares the object's sizes, buffer size and run-time interfaces with that row. Markers are
 * turned into interface names before the comparison, so a failure lists the interfaces on each
 * side rather than two numbers.
 */
#include "HashClasses.h"

#include "hash/checksum/HkAdler32.h"
#include "hash/checksum/HkFNV1a64.h"
#include "hash/checksum/HkFNV64.h"
#include "hash/checksum/HkMurmur2_64.h"
#include "hash/checksum/HkMurmurHash3_x64_128.h"
#include "hash/checksum/HkMurmurHash3_x86_128.h"
#include "hash/checksum/HkSipHash.h"
#include "hash/checksum/HkXXHash32.h"
#include "hash/checksum/HkXXHash64.h"
#include "hash/core/HkIHashInfo.h"
#include "hash/digest/HkHAS160.h"
#include "hash/digest/HkMD2.h"
#include "hash/digest/HkMD4.h"
#include "hash/digest/HkMD5.h"
#include "hash/digest/HkRIPEMD128.h"
#include "hash/digest/HkRIPEMD160.h"
#include "hash/digest/HkRIPEMD256.h"
#include "hash/digest/HkRIPEMD320.h"
#include "hash/digest/HkSHA0.h"
#include "hash/digest/HkSHA1.h"
#include "hash/digest/HkSHA2_224.h"
#include "hash/digest/HkSHA2_256.h"
#include "hash/digest/HkSHA2_384.h"
#include "hash/digest/HkSHA2_512.h"
#include "hash/digest/HkSHA2_512_224.h"
#include "hash/digest/HkSHA2_512_256.h"
#include "hash/extended/HkBlake2B.h"
#include "hash/extended/HkBlake2BParams.h"
#include "hash/extended/HkBlake2S.h"
#include "hash/extended/HkBlake2SParams.h"
#include "hash/extended/HkBlake3.h"
#include "hash/extended/HkGOST3411_2012.h"
#include "hash/extended/HkGost.h"
#include "hash/extended/HkGrindahl256.h"
#include "hash/extended/HkGrindahl512.h"
#include "hash/extended/HkHaval.h"
#include "hash/extended/HkPanama.h"
#include "hash/extended/HkRadioGatun32.h"
#include "hash/extended/HkRadioGatun64.h"
#include "hash/extended/HkSHA3.h"
#include "hash/extended/HkSnefru.h"
#include "hash/extended/HkTiger.h"
#include "hash/extended/HkTiger2.h"
#include "hash/extended/HkWhirlPool.h"

#include <gtest/gtest.h>

namespace {

using namespace hashclass;

// What a block-buffered cryptographic class declares; the BLAKE and
// GOST R 34.11-2012 classes buffer their input themselves.
constexpr uint32_t CryptoBlock = Crypto | TransformCore | Block;
// Leaves out Block, so MarkersOf must not find IBlockHash on these objects.
constexpr uint32_t CryptoOwnBuffer = Crypto | TransformCore;

// Factory for classes with a default constructor; rows whose class needs arguments use a lambda
// instead.
template <class T>
Ref<IHash> Make()
{
    return Ref<IHash>(new T());
}

Ref<IHash> Blake2B(uint8_t hashSize)
{
    // The config fixes the digest size in bytes, so 20 gives the 160-bit row. The other two
    // arguments are nullptr and true, as in every BLAKE2b row of the table.
    return Ref<IHash>(new TBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(hashSize)), nullptr, true));
}

Ref<IHash> Blake2S(uint8_t hashSize)
{
    // Same as Blake2B with a BLAKE2s config; for example, 16 gives the 128-bit row.
    return Ref<IHash>(new TBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(hashSize)), nullptr, true));
}

// clang-format off
const THashClassRow kRows[] = {
    {"TMD2",                 Make<TMD2>,          16,  16, CryptoBlock},
    {"TMD4",                 Make<TMD4>,          16,  64, CryptoBlock},
    {"TMD5",                 Make<TMD5>,          16,  64, CryptoBlock},
    {"TSHA0",                Make<TSHA0>,         20,  64, CryptoBlock},
    {"TSHA1",                Make<TSHA1>,         20,  64, CryptoBlock},
    {"TSHA2_224",            Make<TSHA2_224>,     28,  64, CryptoBlock},
    {"TSHA2_256",            Make<TSHA2_256>,     32,  64, CryptoBlock},
    {"TSHA2_384",            Make<TSHA2_384>,     48, 128, CryptoBlock},
    {"TSHA2_512",            Make<TSHA2_512>,     64, 128, CryptoBlock},
    {"TSHA2_512_224",        Make<TSHA2_512_224>, 28, 128, CryptoBlock},
    {"TSHA2_512_256",        Make<TSHA2_512_256>, 32, 128, CryptoBlock},
    {"THAS160",              Make<THAS160>,       20,  64, CryptoBlock},
    {"TRIPEMD128",           Make<TRIPEMD128>,    16,  64, CryptoBlock},
    {"TRIPEMD160",           Make<TRIPEMD160>,    20,  64, CryptoBlock},
    {"TRIPEMD256",           Make<TRIPEMD256>,    32,  64, CryptoBlock},
    {"TRIPEMD320",           Make<TRIPEMD320>,    40,  64, CryptoBlock},

    {"TXXHash32",            Make<TXXHash32>,             4, 16, Hash32 | TransformCore | Keyed},
    {"TXXHash64",            Make<TXXHash64>,             8, 32, Hash64 | TransformCore | Keyed},
    {"TMurmur2_64",          Make<TMurmur2_64>,           8,  8, Hash64 | TransformCore | Keyed | NonBlock},
    {"TMurmurHash3_x86_128", Make<TMurmurHash3_x86_128>, 16, 16, Hash128 | TransformCore | Keyed},
    {"TMurmurHash3_x64_128", Make<TMurmurHash3_x64_128>, 16, 16, Hash128 | TransformCore | Keyed},
    {"TSipHash2_4",          [] { return Ref<IHash>(new TSipHash2_4(2, 4)); }, 8, 8, Hash64 | TransformCore | Keyed},
    {"TAdler32",             Make<TAdler32>,              4,  1, Checksum | Hash32 | TransformCore},
    {"TFNV64",               Make<TFNV64>,                8,  1, Hash64 | TransformCore},
    {"TFNV1a64",             Make<TFNV1a64>,              8,  1, Hash64 | TransformCore},

    {"TBlake2B_160",         [] { return Blake2B(20); }, 20, 128, CryptoOwnBuffer},
    {"TBlake2B_256",         [] { return Blake2B(32); }, 32, 128, CryptoOwnBuffer},
    {"TBlake2B_384",         [] { return Blake2B(48); }, 48, 128, CryptoOwnBuffer},
    // No configuration: the default one, digest size 64 (BLAKE2s: 32).
    {"TBlake2B_512",         [] { return Ref<IHash>(new TBlake2B(nullptr, nullptr, true)); }, 64, 128, CryptoOwnBuffer},
    {"TBlake2S_128",         [] { return Blake2S(16); }, 16,  64, CryptoOwnBuffer},
    {"TBlake2S_160",         [] { return Blake2S(20); }, 20,  64, CryptoOwnBuffer},
    {"TBlake2S_224",         [] { return Blake2S(28); }, 28,  64, CryptoOwnBuffer},
    {"TBlake2S_256",         [] { return Ref<IHash>(new TBlake2S(nullptr, nullptr, true)); }, 32, 64, CryptoOwnBuffer},
    {"TBlake3_256",          [] { return Ref<IHash>(new TBlake3(uint8_t{32}, TBytes())); }, 32, 64, CryptoOwnBuffer},
    {"TBlake3_512",          [] { return Ref<IHash>(new TBlake3(int32_t{64}, TBytes())); }, 64, 64, CryptoOwnBuffer},
    {"TBlake3_0",            [] { return Ref<IHash>(new TBlake3(int32_t{0}, TBytes())); },   0, 64, CryptoOwnBuffer},
    {"TGOST3411_2012_256",   Make<TGOST3411_2012_256>, 32, 64, CryptoOwnBuffer},
    {"TGOST3411_2012_512",   Make<TGOST3411_2012_512>, 64, 64, CryptoOwnBuffer},

    {"TGost",                Make<TGost>,          32,  32, CryptoBlock},
    {"TGrindahl256",         Make<TGrindahl256>,   32,   4, CryptoBlock},
    {"TGrindahl512",         Make<TGrindahl512>,   64,   8, CryptoBlock},
    {"THaval_5_128",         Make<THaval_5_128>,   16, 128, CryptoBlock},
    {"THaval_5_160",         Make<THaval_5_160>,   20, 128, CryptoBlock},
    {"THaval_5_192",         Make<THaval_5_192>,   24, 128, CryptoBlock},
    {"THaval_5_224",         Make<THaval_5_224>,   28, 128, CryptoBlock},
    {"THaval_5_256",         Make<THaval_5_256>,   32, 128, CryptoBlock},
    {"TPanama",              Make<TPanama>,        32,  32, CryptoBlock},
    {"TRadioGatun32",        Make<TRadioGatun32>,  32,  12, CryptoBlock},
    {"TRadioGatun64",        Make<TRadioGatun64>,  32,  24, CryptoBlock},
    // SHA-3 and Keccak: the block size is the rate.
    {"TSHA3_224",            Make<TSHA3_224>,      28, 144, CryptoBlock},
    {"TSHA3_256",            Make<TSHA3_256>,      32, 136, CryptoBlock},
    {"TSHA3_384",            Make<TSHA3_384>,      48, 104, CryptoBlock},
    {"TSHA3_512",            Make<TSHA3_512>,      64,  72, CryptoBlock},
    {"TKeccak_224",          Make<TKeccak_224>,    28, 144, CryptoBlock},
    {"TKeccak_256",          Make<TKeccak_256>,    32, 136, CryptoBlock},
    {"TKeccak_288",          Make<TKeccak_288>,    36, 128, CryptoBlock},
    {"TKeccak_384",          Make<TKeccak_384>,    48, 104, CryptoBlock},
    {"TKeccak_512",          Make<TKeccak_512>,    64,  72, CryptoBlock},
    // Snefru: security level, then digest size in bits; the block is what
    // the 64-byte state leaves beside the digest.
    {"TSnefru_8_128",        [] { return Ref<IHash>(new TSnefru(8, 16)); }, 16, 48, CryptoBlock},
    {"TSnefru_8_256",        [] { return Ref<IHash>(new TSnefru(8, 32)); }, 32, 32, CryptoBlock},
    {"TSnefru_1_128",        [] { return Ref<IHash>(new TSnefru(1, 16)); }, 16, 48, CryptoBlock},
    {"TSnefru_1_256",        [] { return Ref<IHash>(new TSnefru(1, 32)); }, 32, 32, CryptoBlock},
    {"TSnefru_4_256",        [] { return Ref<IHash>(new TSnefru(4, 32)); }, 32, 32, CryptoBlock},
    {"TSnefru_5_128",        [] { return Ref<IHash>(new TSnefru(5, 16)); }, 16, 48, CryptoBlock},
    // Tiger and Tiger2: passes, then digest size in bits.
    {"TTiger_5_128",         Make<TTiger_128>,     16,  64, CryptoBlock},
    {"TTiger_5_160",         Make<TTiger_160>,     20,  64, CryptoBlock},
    {"TTiger_5_192",         Make<TTiger_192>,     24,  64, CryptoBlock},
    {"TTiger2_5_128",        Make<TTiger2_128>,    16,  64, CryptoBlock},
    {"TTiger2_5_160",        Make<TTiger2_160>,    20,  64, CryptoBlock},
    {"TTiger2_5_192",        Make<TTiger2_192>,    24,  64, CryptoBlock},
    {"TTiger_3_192",         [] { return Ref<IHash>(new TTiger(24, 3)); },  24, 64, CryptoBlock},
    {"TTiger2_4_128",        [] { return Ref<IHash>(new TTiger2(16, 4)); }, 16, 64, CryptoBlock},
    {"TWhirlPool",           Make<TWhirlPool>,     64,  64, CryptoBlock},
};
// clang-format on

uint32_t MarkersOf(const Ref<IHash>& hash)
{
    // Each interface the object supports at run time sets its marker bit. For example, a TAdler32
    // object must yield exactly Checksum, Hash32 and TransformCore to match its row.
    return (Supports<IChecksum>(hash) ? Checksum : 0) | (Supports<IHash32>(hash) ? Hash32 : 0) |
           (Supports<IHash64>(hash) ? Hash64 : 0) | (Supports<IHash128>(hash) ? Hash128 : 0) |
           (Supports<ICryptoHash>(hash) ? Crypto : 0) | (Supports<ITransformCore>(hash) ? TransformCore : 0) |
           (Supports<IBlockHash>(hash) ? Block : 0) | (Supports<IMultipleTransformNonBlock>(hash) ? NonBlock : 0) |
           (Supports<IHashWithKey>(hash) ? Keyed : 0);
}

// The interfaces of `markers` by name, so that a failure says which differ.
std::string MarkerNames(uint32_t markers)
{
    // The order of this list fixes the order of the names in the text, so two equal sets of
    // markers always produce equal strings.
    const struct {
        uint32_t bit;
        const char* name;
    } names[] = {{Checksum, "IChecksum"}, {Hash32, "IHash32"},
                 {Hash64, "IHash64"},     {Hash128, "IHash128"},
                 {Crypto, "ICryptoHash"}, {TransformCore, "ITransformCore"},
                 {Block, "IBlockHash"},   {NonBlock, "IMultipleTransformNonBlock"},
                 {Keyed, "IHashWithKey"}};
    // Names are joined by single spaces with none leading. For example, Hash64 | TransformCore
    // gives "IHash64 ITransformCore", and 0 gives an empty string.
    std::string text;
    for (const auto& n : names)
        if (markers & n.bit)
            text += text.empty() ? n.name : std::string(" ") + n.name;
    return text;
}

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const THashClassRow> HashClassRows() { return kRows; }

const THashClassRow* FindHashClassRow(const std::string& name)
{
    // Exact, case-sensitive comparison, searched in table order; the first matching row is
    // returned, and an unknown name gives nullptr.
    for (const THashClassRow& row : kRows)
        if (name == row.name)
            return &row;
    return nullptr;
}

void ExpectMatchesItsRow(const Ref<IHash>& hash)
{
    // The row is found by the name the object reports, so a class whose GetName differs from its
    // row key is reported as having no row.
    const std::string name = hash->GetName();
    const THashClassRow* row = FindHashClassRow(name);
    if (row == nullptr) {
        ADD_FAILURE() << "no row for " << name << " in the table of tests/support/HashClasses.cpp";
        return;
    }
    EXPECT_EQ(hash->GetHashSize(), row->hashSize) << name;
    EXPECT_EQ(hash->GetBlockSize(), row->blockSize) << name;
    // Every class is expected to use a 64 KiB buffer (65536 bytes), whatever its block size.
    EXPECT_EQ(hash->GetBufferSize(), 65536) << name;
    // Comparing name strings rather than masks makes the failure message list the interfaces on
    // each side.
    EXPECT_EQ(MarkerNames(MarkersOf(hash)), MarkerNames(row->markers)) << name;
}
