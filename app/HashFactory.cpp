/*
 * Builds the hash object behind each catalogue entry. Most creators construct their class with no
 * arguments through MakeRef. The BLAKE2 ones go through a configuration object holding only a
 * digest size in bytes, and the Snefru ones through a creator that checks its arguments. The keyed
 * creators return the keyed interface, which catalogue::AsHash in the header turns into the plain
 * one the list uses.
 */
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
    // Sizes are in bytes, so 20 gives the 160-bit variant; no tree configuration is passed.
    return CreateBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(hashSize)), nullptr);
}

Ref<IHash> Blake2S(uint8_t hashSize)
{
    // Same pattern for BLAKE2S: for example 28 bytes gives 224 bits.
    return CreateBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(hashSize)), nullptr);
}

} // namespace

Ref<IHash> CreateBlake2B(const Ref<IBlake2BConfig>& config, const Ref<IBlake2BTreeConfig>& treeConfig)
{
    // A null configuration falls back to 64 bytes, BLAKE2B's largest digest; a given one is used
    // as it is.
    const Ref<IBlake2BConfig> used = config ? config : Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{64}));
    return Ref<IHash>(new TBlake2B(used, treeConfig, true));
}

Ref<IHash> CreateBlake2S(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig)
{
    // The fallback here is 32 bytes, BLAKE2S's largest digest.
    const Ref<IBlake2SConfig> used = config ? config : Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{32}));
    return Ref<IHash>(new TBlake2S(used, treeConfig, true));
}

// The 32 is the digest size in bytes (256 bits); the key is passed as given, and the catalogue
// hands in an empty one.
Ref<IHash> CreateBlake3_256(const TBytes& key) { return Ref<IHash>(new TBlake3(int32_t{32}, key)); }

Ref<IHash> CreateSnefru(int32_t securityLevel, uint8_t hashSize)
{
    // The level is checked before the size, so (0, 20) reports the level error, not the size
    // error.
    if (securityLevel < 1)
        throw EArgumentHashKitException(hashfactory::SSnefruSecurityLevelTooLow);
    // Sizes are bytes: 16 is 128 bits and 32 is 256 bits; for example (8, 20) raises
    // SSnefruInvalidHashSize.
    if (hashSize != 16 && hashSize != 32)
        throw EArgumentHashKitException(hashfactory::SSnefruInvalidHashSize);
    return Ref<IHash>(new TSnefru(securityLevel, hashSize));
}

// The four BLAKE2B creators map bytes to bits: 20, 32, 48 and 64 give 160, 256, 384 and 512.
Ref<IHash> CreateBlake2B_160() { return Blake2B(20); }
Ref<IHash> CreateBlake2B_256() { return Blake2B(32); }
Ref<IHash> CreateBlake2B_384() { return Blake2B(48); }
Ref<IHash> CreateBlake2B_512() { return Blake2B(64); }
// The four BLAKE2S creators: 16, 20, 28 and 32 bytes give 128, 160, 224 and 256 bits.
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
// Both Snefru entries use level 8 with 16 or 32 bytes, so they pass both checks in CreateSnefru
// and never raise.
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
// The keyed algorithms return IHashWithKey; the catalogue rows reach them only through AsHash,
// which wraps the result as IHash.
Ref<IHashWithKey> CreateMurmurHash3_x86_128() { return MakeRef<TMurmurHash3_x86_128>(); }
Ref<IHashWithKey> CreateMurmurHash3_x64_128() { return MakeRef<TMurmurHash3_x64_128>(); }
Ref<IHash> CreateFNV64() { return MakeRef<TFNV64>(); }
Ref<IHash> CreateFNV1a64() { return MakeRef<TFNV1a64>(); }
Ref<IHashWithKey> CreateMurmur2_64() { return MakeRef<TMurmur2_64>(); }
// The only creator that passes round counts: 2 and 4, the numbers in its name.
Ref<IHashWithKey> CreateSipHash2_4() { return Ref<IHashWithKey>(new TSipHash2_4(2, 4)); }
Ref<IHashWithKey> CreateXXHash64() { return MakeRef<TXXHash64>(); }
Ref<IHashWithKey> CreateXXHash32() { return MakeRef<TXXHash32>(); }

} // namespace HashFactory
