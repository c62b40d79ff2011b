#include "app/HashFactory.h"

#include "hash/checksum/HkAdler32.h"
#include "hash/checksum/HkFNV1a64.h"
#include "hash/checksum/HkFNV64.h"
#include "hash/checksum/HkMurmur2_64.h"
#include "hash/checksum/HkMurmurHash3_x64_128.h"
#include "hash/checksum/HkMurmurHash3_x86_128.h"
#include "hash/checksum/HkSipHash.h"
#include "hash/checksum/HkXXHash32.h"
#include "hash/checksum/HkXXHash64.h"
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

namespace HashFactory {

namespace {

// The catalogue's BLAKE2 rows: a configuration holding only the digest size.
Ref<IHash> Blake2B(uint8_t hashSize)
{
    return CreateBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(hashSize)), nullptr);
}

Ref<IHash> Blake2S(uint8_t hashSize)
{
    return CreateBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(hashSize)), nullptr);
}

} // namespace

Ref<IHash> CreateBlake2B(const Ref<IBlake2BConfig>& config, const Ref<IBlake2BTreeConfig>& treeConfig)
{
    const Ref<IBlake2BConfig> used = config ? config : Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{64}));
    return Ref<IHash>(new TBlake2B(used, treeConfig, true));
}

Ref<IHash> CreateBlake2S(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig)
{
    const Ref<IBlake2SConfig> used = config ? config : Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{32}));
    return Ref<IHash>(new TBlake2S(used, treeConfig, true));
}

Ref<IHash> CreateBlake3_256(const TBytes& key) { return Ref<IHash>(new TBlake3(int32_t{32}, key)); }

Ref<IHash> CreateSnefru(int32_t securityLevel, uint8_t hashSize)
{
    if (securityLevel < 1)
        throw EArgumentHashKitException(hashfactory::SSnefruSecurityLevelTooLow);
    if (hashSize != 16 && hashSize != 32)
        throw EArgumentHashKitException(hashfactory::SSnefruInvalidHashSize);
    return Ref<IHash>(new TSnefru(securityLevel, hashSize));
}

Ref<IHash> CreateBlake2B_160() { return Blake2B(20); }
Ref<IHash> CreateBlake2B_256() { return Blake2B(32); }
Ref<IHash> CreateBlake2B_384() { return Blake2B(48); }
Ref<IHash> CreateBlake2B_512() { return Blake2B(64); }
Ref<IHash> CreateBlake2S_128() { return Blake2S(16); }
Ref<IHash> CreateBlake2S_160() { return Blake2S(20); }
Ref<IHash> CreateBlake2S_224() { return Blake2S(28); }
Ref<IHash> CreateBlake2S_256() { return Blake2S(32); }
Ref<IHash> CreateMD2() { return MakeRef<TMD2>(); }
Ref<IHash> CreateMD4() { return MakeRef<TMD4>(); }
Ref<IHash> CreateMD5() { return MakeRef<TMD5>(); }
Ref<IHash> CreateSHA0() { return MakeRef<TSHA0>(); }
Ref<IHash> CreateSHA1() { return MakeRef<TSHA1>(); }
Ref<IHash> CreateSHA2_224() { return MakeRef<TSHA2_224>(); }
Ref<IHash> CreateSHA2_256() { return MakeRef<TSHA2_256>(); }
Ref<IHash> CreateSHA2_384() { return MakeRef<TSHA2_384>(); }
Ref<IHash> CreateSHA2_512() { return MakeRef<TSHA2_512>(); }
Ref<IHash> CreateSHA2_512_224() { return MakeRef<TSHA2_512_224>(); }
Ref<IHash> CreateSHA2_512_256() { return MakeRef<TSHA2_512_256>(); }
Ref<IHash> CreateGost() { return MakeRef<TGost>(); }
Ref<IHash> CreateGOST3411_2012_256() { return MakeRef<TGOST3411_2012_256>(); }
Ref<IHash> CreateGOST3411_2012_512() { return MakeRef<TGOST3411_2012_512>(); }
Ref<IHash> CreateGrindahl256() { return MakeRef<TGrindahl256>(); }
Ref<IHash> CreateGrindahl512() { return MakeRef<TGrindahl512>(); }
Ref<IHash> CreateHAS160() { return MakeRef<THAS160>(); }
Ref<IHash> CreateRIPEMD128() { return MakeRef<TRIPEMD128>(); }
Ref<IHash> CreateRIPEMD160() { return MakeRef<TRIPEMD160>(); }
Ref<IHash> CreateRIPEMD256() { return MakeRef<TRIPEMD256>(); }
Ref<IHash> CreateRIPEMD320() { return MakeRef<TRIPEMD320>(); }
Ref<IHash> CreateTiger_128() { return MakeRef<TTiger_128>(); }
Ref<IHash> CreateTiger_160() { return MakeRef<TTiger_160>(); }
Ref<IHash> CreateTiger_192() { return MakeRef<TTiger_192>(); }
Ref<IHash> CreateTiger2_128() { return MakeRef<TTiger2_128>(); }
Ref<IHash> CreateTiger2_160() { return MakeRef<TTiger2_160>(); }
Ref<IHash> CreateTiger2_192() { return MakeRef<TTiger2_192>(); }
Ref<IHash> CreateSnefru_8_128() { return CreateSnefru(8, 16); }
Ref<IHash> CreateSnefru_8_256() { return CreateSnefru(8, 32); }
Ref<IHash> CreateHaval_5_128() { return MakeRef<THaval_5_128>(); }
Ref<IHash> CreateHaval_5_160() { return MakeRef<THaval_5_160>(); }
Ref<IHash> CreateHaval_5_192() { return MakeRef<THaval_5_192>(); }
Ref<IHash> CreateHaval_5_224() { return MakeRef<THaval_5_224>(); }
Ref<IHash> CreateHaval_5_256() { return MakeRef<THaval_5_256>(); }
Ref<IHash> CreatePanama() { return MakeRef<TPanama>(); }
Ref<IHash> CreateRadioGatun32() { return MakeRef<TRadioGatun32>(); }
Ref<IHash> CreateRadioGatun64() { return MakeRef<TRadioGatun64>(); }
Ref<IHash> CreateWhirlPool() { return MakeRef<TWhirlPool>(); }
Ref<IHash> CreateSHA3_224() { return MakeRef<TSHA3_224>(); }
Ref<IHash> CreateSHA3_256() { return MakeRef<TSHA3_256>(); }
Ref<IHash> CreateSHA3_384() { return MakeRef<TSHA3_384>(); }
Ref<IHash> CreateSHA3_512() { return MakeRef<TSHA3_512>(); }
Ref<IHash> CreateKeccak_224() { return MakeRef<TKeccak_224>(); }
Ref<IHash> CreateKeccak_256() { return MakeRef<TKeccak_256>(); }
Ref<IHash> CreateKeccak_288() { return MakeRef<TKeccak_288>(); }
Ref<IHash> CreateKeccak_384() { return MakeRef<TKeccak_384>(); }
Ref<IHash> CreateKeccak_512() { return MakeRef<TKeccak_512>(); }
Ref<IHash> CreateAdler32() { return MakeRef<TAdler32>(); }
Ref<IHashWithKey> CreateMurmurHash3_x86_128() { return MakeRef<TMurmurHash3_x86_128>(); }
Ref<IHashWithKey> CreateMurmurHash3_x64_128() { return MakeRef<TMurmurHash3_x64_128>(); }
Ref<IHash> CreateFNV64() { return MakeRef<TFNV64>(); }
Ref<IHash> CreateFNV1a64() { return MakeRef<TFNV1a64>(); }
Ref<IHashWithKey> CreateMurmur2_64() { return MakeRef<TMurmur2_64>(); }
Ref<IHashWithKey> CreateSipHash2_4() { return Ref<IHashWithKey>(new TSipHash2_4(2, 4)); }
Ref<IHashWithKey> CreateXXHash64() { return MakeRef<TXXHash64>(); }
Ref<IHashWithKey> CreateXXHash32() { return MakeRef<TXXHash32>(); }

} // namespace HashFactory

namespace {

// Hands every creator's object back as the hash interface the list uses,
// also for the creators of keyed hashes.
template <auto Creator>
Ref<IHash> AsHash()
{
    return Ref<IHash>(Creator());
}

// Each row's caption, exactly as the list shows it, and its creator. The two
// CRC rows are computed by the application itself.
constexpr TCatalogueRow kCatalogue[kCatalogueSize] = {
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
    {"Blake3_256", [] { return HashFactory::CreateBlake3_256(TBytes()); }}, // 74
};

} // namespace

std::span<const TCatalogueRow> Catalogue() { return kCatalogue; }
