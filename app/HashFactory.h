// The catalogue behind the algorithm list: one creator per algorithm, each
// building a fresh hash object with fixed construction arguments, and the
// table of the 75 list entries with their captions.
#pragma once

#include "hash/core/HkIHash.h"
#include "platform/DynArray.h"
#include "platform/Interface.h"

#include <cstdint>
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

inline constexpr int32_t kCatalogueSize = 75;
inline constexpr int32_t kMD5Row = 10;
inline constexpr int32_t kCrc32Row = 64;
inline constexpr int32_t kCrc64Row = 73;

// The rows in list order.
std::span<const TCatalogueRow> Catalogue();
