// The catalogue behind the algorithm list: one creator per algorithm, each
// building a fresh hash object with fixed construction arguments, and the
// table of the list entries with their captions.
#pragma once

#include "hash/core/HkIHash.h"
#include "platform/DynArray.h"
#include "platform/Interface.h"

#include <cstdint>
#include <iterator>
#include <span>

struct IBlake2BConfig;
struct IBlake2BTreeConfig;
struct IBlake2SConfig;
struct IBlake2STreeConfig;

namespace hashfactory {
inline constexpr const char* SSnefruSecurityLevelTooLow =
    "Snefru Security Level Cannot be Less than 1. Standard Level is 8";
inline constexpr const char* SSnefruInvalidHashSize =
    "Snefru HashSize Must be Either 128 bit(16 byte) or 256 bit(32 byte)";
} // namespace hashfactory

namespace HashFactory {

// Inner creators, bound to no list entry.
Ref<IHash> CreateBlake2B(const Ref<IBlake2BConfig>& config, const Ref<IBlake2BTreeConfig>& treeConfig);
Ref<IHash> CreateBlake2S(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig);
Ref<IHash> CreateBlake3_256(const TBytes& key);
// A security level below 1 and a digest size other than 16 or 32 bytes raise
// EArgumentHashKitException.
Ref<IHash> CreateSnefru(int32_t securityLevel, uint8_t hashSize);

Ref<IHash> CreateBlake2B_160();
Ref<IHash> CreateBlake2B_256();
Ref<IHash> CreateBlake2B_384();
Ref<IHash> CreateBlake2B_512();
Ref<IHash> CreateBlake2S_128();
Ref<IHash> CreateBlake2S_160();
Ref<IHash> CreateBlake2S_224();
Ref<IHash> CreateBlake2S_256();
Ref<IHash> CreateMD2();
Ref<IHash> CreateMD4();
Ref<IHash> CreateMD5();
Ref<IHash> CreateSHA0();
Ref<IHash> CreateSHA1();
Ref<IHash> CreateSHA2_224();
Ref<IHash> CreateSHA2_256();
Ref<IHash> CreateSHA2_384();
Ref<IHash> CreateSHA2_512();
Ref<IHash> CreateSHA2_512_224();
Ref<IHash> CreateSHA2_512_256();
Ref<IHash> CreateGost();
Ref<IHash> CreateGOST3411_2012_256();
Ref<IHash> CreateGOST3411_2012_512();
Ref<IHash> CreateGrindahl256();
Ref<IHash> CreateGrindahl512();
Ref<IHash> CreateHAS160();
Ref<IHash> CreateRIPEMD128();
Ref<IHash> CreateRIPEMD160();
Ref<IHash> CreateRIPEMD256();
Ref<IHash> CreateRIPEMD320();
Ref<IHash> CreateTiger_128();
Ref<IHash> CreateTiger_160();
Ref<IHash> CreateTiger_192();
Ref<IHash> CreateTiger2_128();
Ref<IHash> CreateTiger2_160();
Ref<IHash> CreateTiger2_192();
Ref<IHash> CreateSnefru_8_128();
Ref<IHash> CreateSnefru_8_256();
Ref<IHash> CreateHaval_5_128();
Ref<IHash> CreateHaval_5_160();
Ref<IHash> CreateHaval_5_192();
Ref<IHash> CreateHaval_5_224();
Ref<IHash> CreateHaval_5_256();
Ref<IHash> CreatePanama();
Ref<IHash> CreateRadioGatun32();
Ref<IHash> CreateRadioGatun64();
Ref<IHash> CreateWhirlPool();
Ref<IHash> CreateSHA3_224();
Ref<IHash> CreateSHA3_256();
Ref<IHash> CreateSHA3_384();
Ref<IHash> CreateSHA3_512();
Ref<IHash> CreateKeccak_224();
Ref<IHash> CreateKeccak_256();
Ref<IHash> CreateKeccak_288();
Ref<IHash> CreateKeccak_384();
Ref<IHash> CreateKeccak_512();
Ref<IHash> CreateAdler32();
Ref<IHashWithKey> CreateMurmurHash3_x86_128();
Ref<IHashWithKey> CreateMurmurHash3_x64_128();
Ref<IHash> CreateFNV64();
Ref<IHash> CreateFNV1a64();
Ref<IHashWithKey> CreateMurmur2_64();
Ref<IHashWithKey> CreateSipHash2_4();
Ref<IHashWithKey> CreateXXHash64();
Ref<IHashWithKey> CreateXXHash32();

} // namespace HashFactory

using THashCreator = Ref<IHash> (*)();

// One entry of the algorithm list. The two CRC entries have no creator (the
// application computes them itself).
struct TCatalogueRow {
    const char* caption;
    THashCreator create;
};

namespace catalogue {
// Hands every creator's object back as the hash interface the list uses,
// also for the creators of keyed hashes.
template <auto Creator>
Ref<IHash> AsHash()
{
    return Ref<IHash>(Creator());
}

inline Ref<IHash> Blake3_256WithoutKey() { return HashFactory::CreateBlake3_256(TBytes()); }

// The rows in list order: each row's caption, exactly as the list shows it,
// and its creator. A list entry's index is stored in the settings file, so a
// new algorithm takes a new row at the end. The two CRC rows are computed by
// the application itself.
inline constexpr TCatalogueRow kRows[] = {
    {"Blake2B 160", AsHash<HashFactory::CreateBlake2B_160>}, // 0
    {"Blake2B 256", AsHash<HashFactory::CreateBlake2B_256>}, // 1
    {"Blake2B 384 ", AsHash<HashFactory::CreateBlake2B_384>}, // 2
    {"Blake2B 512", AsHash<HashFactory::CreateBlake2B_512>}, // 3
    {"Blake2S 128", AsHash<HashFactory::CreateBlake2S_128>}, // 4
    {"Blake2S 160", AsHash<HashFactory::CreateBlake2S_160>}, // 5
    {"Blake2S 224", AsHash<HashFactory::CreateBlake2S_224>}, // 6
    {"Blake2S 256 ", AsHash<HashFactory::CreateBlake2S_256>}, // 7
    {"MD2", AsHash<HashFactory::CreateMD2>}, // 8
    {"MD4", AsHash<HashFactory::CreateMD4>}, // 9
    {"MD5", AsHash<HashFactory::CreateMD5>}, // 10
    {"SHA-0", AsHash<HashFactory::CreateSHA0>}, // 11
    {"SHA-1", AsHash<HashFactory::CreateSHA1>}, // 12
    {"SHA-2 224", AsHash<HashFactory::CreateSHA2_224>}, // 13
    {"SHA-2 256 ", AsHash<HashFactory::CreateSHA2_256>}, // 14
    {"SHA-2 384", AsHash<HashFactory::CreateSHA2_384>}, // 15
    {"SHA-2 512", AsHash<HashFactory::CreateSHA2_512>}, // 16
    {"SHA-2 512-224", AsHash<HashFactory::CreateSHA2_512_224>}, // 17
    {"SHA-2 512-256", AsHash<HashFactory::CreateSHA2_512_256>}, // 18
    {"GOST 34.11-94", AsHash<HashFactory::CreateGost>}, // 19
    {"GOST R 34.11-2012  256", AsHash<HashFactory::CreateGOST3411_2012_256>}, // 20
    {"GOST R 34.11-2012 512  ", AsHash<HashFactory::CreateGOST3411_2012_512>}, // 21
    {"Grindahl 256", AsHash<HashFactory::CreateGrindahl256>}, // 22
    {"Grindahl 512", AsHash<HashFactory::CreateGrindahl512>}, // 23
    {"Has-160", AsHash<HashFactory::CreateHAS160>}, // 24
    {"RIPEMD 128", AsHash<HashFactory::CreateRIPEMD128>}, // 25
    {"RIPEMD 160", AsHash<HashFactory::CreateRIPEMD160>}, // 26
    {"RIPEMD 256", AsHash<HashFactory::CreateRIPEMD256>}, // 27
    {"RIPEMD 320 ", AsHash<HashFactory::CreateRIPEMD320>}, // 28
    {"Tiger 128 (5)", AsHash<HashFactory::CreateTiger_128>}, // 29
    {"Tiger 160 (5)", AsHash<HashFactory::CreateTiger_160>}, // 30
    {"Tiger 192 (5)", AsHash<HashFactory::CreateTiger_192>}, // 31
    {"Tiger2 128 (5)", AsHash<HashFactory::CreateTiger2_128>}, // 32
    {"Tiger2 160 (5)", AsHash<HashFactory::CreateTiger2_160>}, // 33
    {"Tiger2 192 (5)", AsHash<HashFactory::CreateTiger2_192>}, // 34
    {"Snefru 128", AsHash<HashFactory::CreateSnefru_8_128>}, // 35
    {"Snefru 256 ", AsHash<HashFactory::CreateSnefru_8_256>}, // 36
    {"Haval 128 (5)", AsHash<HashFactory::CreateHaval_5_128>}, // 37
    {"Haval 160 (5) ", AsHash<HashFactory::CreateHaval_5_160>}, // 38
    {"Haval 192 (5)", AsHash<HashFactory::CreateHaval_5_192>}, // 39
    {"Haval 224 (5)", AsHash<HashFactory::CreateHaval_5_224>}, // 40
    {"Haval 256 (5)", AsHash<HashFactory::CreateHaval_5_256>}, // 41
    {"Panama", AsHash<HashFactory::CreatePanama>}, // 42
    {"RadioGatun32 ", AsHash<HashFactory::CreateRadioGatun32>}, // 43
    {"RadioGatun64", AsHash<HashFactory::CreateRadioGatun64>}, // 44
    {"WhirlPool", AsHash<HashFactory::CreateWhirlPool>}, // 45
    {"Blake2B 160", AsHash<HashFactory::CreateBlake2B_160>}, // 46
    {"Blake2B 256", AsHash<HashFactory::CreateBlake2B_256>}, // 47
    {"Blake2B 384", AsHash<HashFactory::CreateBlake2B_384>}, // 48
    {"Blake2B 512", AsHash<HashFactory::CreateBlake2B_512>}, // 49
    {"Blake2S 128", AsHash<HashFactory::CreateBlake2S_128>}, // 50
    {"Blake2S 160", AsHash<HashFactory::CreateBlake2S_160>}, // 51
    {"Blake2S 224", AsHash<HashFactory::CreateBlake2S_224>}, // 52
    {"Blake2S 256", AsHash<HashFactory::CreateBlake2S_256>}, // 53
    {"SHA-3 224", AsHash<HashFactory::CreateSHA3_224>}, // 54
    {"SHA-3 256", AsHash<HashFactory::CreateSHA3_256>}, // 55
    {"SHA-3 384", AsHash<HashFactory::CreateSHA3_384>}, // 56
    {"SHA-3 512", AsHash<HashFactory::CreateSHA3_512>}, // 57
    {"Keccak 224", AsHash<HashFactory::CreateKeccak_224>}, // 58
    {"Keccak 256", AsHash<HashFactory::CreateKeccak_256>}, // 59
    {"Keccak 288", AsHash<HashFactory::CreateKeccak_288>}, // 60
    {"Keccak 384", AsHash<HashFactory::CreateKeccak_384>}, // 61
    {"Keccak 512", AsHash<HashFactory::CreateKeccak_512>}, // 62
    {"Adler 32", AsHash<HashFactory::CreateAdler32>}, // 63
    {"CRC32", nullptr}, // 64: computed by FileCrc32
    {"MurmurHash3 x86_128", AsHash<HashFactory::CreateMurmurHash3_x86_128>}, // 65
    {"MurmurHash3 x64_128 ", AsHash<HashFactory::CreateMurmurHash3_x64_128>}, // 66
    {"FNV64", AsHash<HashFactory::CreateFNV64>}, // 67
    {"FNV1a64", AsHash<HashFactory::CreateFNV1a64>}, // 68
    {"Murmur2_64", AsHash<HashFactory::CreateMurmur2_64>}, // 69
    {"SipHash2_4", AsHash<HashFactory::CreateSipHash2_4>}, // 70
    {"XXHash64", AsHash<HashFactory::CreateXXHash64>}, // 71
    {"XXHash32", AsHash<HashFactory::CreateXXHash32>}, // 72
    {"CRC64", nullptr}, // 73: computed by FileCrc64
    {"Blake3_256", Blake3_256WithoutKey}, // 74
};
} // namespace catalogue

// The number of list entries; tables that have a row per entry are checked
// against it when they are compiled.
inline constexpr int32_t kCatalogueSize = static_cast<int32_t>(std::size(catalogue::kRows));
inline constexpr int32_t kMD5Row = 10;
inline constexpr int32_t kCrc32Row = 64;
inline constexpr int32_t kCrc64Row = 73;

inline std::span<const TCatalogueRow> Catalogue() { return catalogue::kRows; }
