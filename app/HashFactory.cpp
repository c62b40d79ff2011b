#include "app/HashFactory.h"

#include "hash/digest/HkMD4.h"
#include "hash/digest/HkMD5.h"

namespace HashFactory {

Ref<IHash> CreateMD4() { return MakeRef<TMD4>(); }
Ref<IHash> CreateMD5() { return MakeRef<TMD5>(); }

} // namespace HashFactory

namespace {

// Hands every creator's object back as the hash interface the list uses,
// also for the creators of keyed hashes.
template <auto Creator>
Ref<IHash> AsHash()
{
    return Ref<IHash>(Creator());
}

// A row whose algorithm class joins the program gets its creator here: the
// commented call becomes the row's creator.
constexpr TCatalogueRow kCatalogue[kCatalogueSize] = {
    {"Blake2B 160", nullptr /* AsHash<HashFactory::CreateBlake2B_160> */}, // 0
    {"Blake2B 256", nullptr /* AsHash<HashFactory::CreateBlake2B_256> */}, // 1
    {"Blake2B 384 ", nullptr /* AsHash<HashFactory::CreateBlake2B_384> */}, // 2
    {"Blake2B 512", nullptr /* AsHash<HashFactory::CreateBlake2B_512> */}, // 3
    {"Blake2S 128", nullptr /* AsHash<HashFactory::CreateBlake2S_128> */}, // 4
    {"Blake2S 160", nullptr /* AsHash<HashFactory::CreateBlake2S_160> */}, // 5
    {"Blake2S 224", nullptr /* AsHash<HashFactory::CreateBlake2S_224> */}, // 6
    {"Blake2S 256 ", nullptr /* AsHash<HashFactory::CreateBlake2S_256> */}, // 7
    {"MD2", nullptr /* AsHash<HashFactory::CreateMD2> */}, // 8
    {"MD4", AsHash<HashFactory::CreateMD4>}, // 9
    {"MD5", AsHash<HashFactory::CreateMD5>}, // 10
    {"SHA-0", nullptr /* AsHash<HashFactory::CreateSHA0> */}, // 11
    {"SHA-1", nullptr /* AsHash<HashFactory::CreateSHA1> */}, // 12
    {"SHA-2 224", nullptr /* AsHash<HashFactory::CreateSHA2_224> */}, // 13
    {"SHA-2 256 ", nullptr /* AsHash<HashFactory::CreateSHA2_256> */}, // 14
    {"SHA-2 384", nullptr /* AsHash<HashFactory::CreateSHA2_384> */}, // 15
    {"SHA-2 512", nullptr /* AsHash<HashFactory::CreateSHA2_512> */}, // 16
    {"SHA-2 512-224", nullptr /* AsHash<HashFactory::CreateSHA2_512_224> */}, // 17
    {"SHA-2 512-256", nullptr /* AsHash<HashFactory::CreateSHA2_512_256> */}, // 18
    {"GOST 34.11-94", nullptr /* AsHash<HashFactory::CreateGost> */}, // 19
    {"GOST R 34.11-2012  256", nullptr /* AsHash<HashFactory::CreateGOST3411_2012_256> */}, // 20
    {"GOST R 34.11-2012 512  ", nullptr /* AsHash<HashFactory::CreateGOST3411_2012_512> */}, // 21
    {"Grindahl 256", nullptr /* AsHash<HashFactory::CreateGrindahl256> */}, // 22
    {"Grindahl 512", nullptr /* AsHash<HashFactory::CreateGrindahl512> */}, // 23
    {"Has-160", nullptr /* AsHash<HashFactory::CreateHAS160> */}, // 24
    {"RIPEMD 128", nullptr /* AsHash<HashFactory::CreateRIPEMD128> */}, // 25
    {"RIPEMD 160", nullptr /* AsHash<HashFactory::CreateRIPEMD160> */}, // 26
    {"RIPEMD 256", nullptr /* AsHash<HashFactory::CreateRIPEMD256> */}, // 27
    {"RIPEMD 320 ", nullptr /* AsHash<HashFactory::CreateRIPEMD320> */}, // 28
    {"Tiger 128 (5)", nullptr /* AsHash<HashFactory::CreateTiger_128> */}, // 29
    {"Tiger 160 (5)", nullptr /* AsHash<HashFactory::CreateTiger_160> */}, // 30
    {"Tiger 192 (5)", nullptr /* AsHash<HashFactory::CreateTiger_192> */}, // 31
    {"Tiger2 128 (5)", nullptr /* AsHash<HashFactory::CreateTiger2_128> */}, // 32
    {"Tiger2 160 (5)", nullptr /* AsHash<HashFactory::CreateTiger2_160> */}, // 33
    {"Tiger2 192 (5)", nullptr /* AsHash<HashFactory::CreateTiger2_192> */}, // 34
    {"Snefru 128", nullptr /* AsHash<HashFactory::CreateSnefru_8_128> */}, // 35
    {"Snefru 256 ", nullptr /* AsHash<HashFactory::CreateSnefru_8_256> */}, // 36
    {"Haval 128 (5)", nullptr /* AsHash<HashFactory::CreateHaval_5_128> */}, // 37
    {"Haval 160 (5) ", nullptr /* AsHash<HashFactory::CreateHaval_5_160> */}, // 38
    {"Haval 192 (5)", nullptr /* AsHash<HashFactory::CreateHaval_5_192> */}, // 39
    {"Haval 224 (5)", nullptr /* AsHash<HashFactory::CreateHaval_5_224> */}, // 40
    {"Haval 256 (5)", nullptr /* AsHash<HashFactory::CreateHaval_5_256> */}, // 41
    {"Panama", nullptr /* AsHash<HashFactory::CreatePanama> */}, // 42
    {"RadioGatun32 ", nullptr /* AsHash<HashFactory::CreateRadioGatun32> */}, // 43
    {"RadioGatun64", nullptr /* AsHash<HashFactory::CreateRadioGatun64> */}, // 44
    {"WhirlPool", nullptr /* AsHash<HashFactory::CreateWhirlPool> */}, // 45
    {"Blake2B 160", nullptr /* AsHash<HashFactory::CreateBlake2B_160> */}, // 46
    {"Blake2B 256", nullptr /* AsHash<HashFactory::CreateBlake2B_256> */}, // 47
    {"Blake2B 384", nullptr /* AsHash<HashFactory::CreateBlake2B_384> */}, // 48
    {"Blake2B 512", nullptr /* AsHash<HashFactory::CreateBlake2B_512> */}, // 49
    {"Blake2S 128", nullptr /* AsHash<HashFactory::CreateBlake2S_128> */}, // 50
    {"Blake2S 160", nullptr /* AsHash<HashFactory::CreateBlake2S_160> */}, // 51
    {"Blake2S 224", nullptr /* AsHash<HashFactory::CreateBlake2S_224> */}, // 52
    {"Blake2S 256", nullptr /* AsHash<HashFactory::CreateBlake2S_256> */}, // 53
    {"SHA-3 224", nullptr /* AsHash<HashFactory::CreateSHA3_224> */}, // 54
    {"SHA-3 256", nullptr /* AsHash<HashFactory::CreateSHA3_256> */}, // 55
    {"SHA-3 384", nullptr /* AsHash<HashFactory::CreateSHA3_384> */}, // 56
    {"SHA-3 512", nullptr /* AsHash<HashFactory::CreateSHA3_512> */}, // 57
    {"Keccak 224", nullptr /* AsHash<HashFactory::CreateKeccak_224> */}, // 58
    {"Keccak 256", nullptr /* AsHash<HashFactory::CreateKeccak_256> */}, // 59
    {"Keccak 288", nullptr /* AsHash<HashFactory::CreateKeccak_288> */}, // 60
    {"Keccak 384", nullptr /* AsHash<HashFactory::CreateKeccak_384> */}, // 61
    {"Keccak 512", nullptr /* AsHash<HashFactory::CreateKeccak_512> */}, // 62
    {"Adler 32", nullptr /* AsHash<HashFactory::CreateAdler32> */}, // 63
    {"CRC32", nullptr}, // 64: computed by FileCrc32
    {"MurmurHash3 x86_128", nullptr /* AsHash<HashFactory::CreateMurmurHash3_x86_128> */}, // 65
    {"MurmurHash3 x64_128 ", nullptr /* AsHash<HashFactory::CreateMurmurHash3_x64_128> */}, // 66
    {"FNV64", nullptr /* AsHash<HashFactory::CreateFNV64> */}, // 67
    {"FNV1a64", nullptr /* AsHash<HashFactory::CreateFNV1a64> */}, // 68
    {"Murmur2_64", nullptr /* AsHash<HashFactory::CreateMurmur2_64> */}, // 69
    {"SipHash2_4", nullptr /* AsHash<HashFactory::CreateSipHash2_4> */}, // 70
    {"XXHash64", nullptr /* AsHash<HashFactory::CreateXXHash64> */}, // 71
    {"XXHash32", nullptr /* AsHash<HashFactory::CreateXXHash32> */}, // 72
    {"CRC64", nullptr}, // 73: computed by FileCrc64
    {"Blake3_256", nullptr /* [] { return HashFactory::CreateBlake3_256(TBytes()); } */}, // 74
};

} // namespace

std::span<const TCatalogueRow> Catalogue() { return kCatalogue; }
