// What every hash class of the library is, in one table: the name GetName
// answers, the digest and block sizes, and the marker interfaces it declares
// (hash/core/HkIHashInfo.h). The library's tests build each row's object;
// the catalogue's tests look up the object of each list entry by its name.
#pragma once

#include "hash/core/HkIHash.h"

#include <cstdint>
#include <span>
#include <string>

namespace hashclass {
// One bit per marker interface, and IHashWithKey.
inline constexpr uint32_t Checksum = 1u << 0; // IChecksum
inline constexpr uint32_t Hash32 = 1u << 1; // IHash32
inline constexpr uint32_t Hash64 = 1u << 2; // IHash64
inline constexpr uint32_t Hash128 = 1u << 3; // IHash128
inline constexpr uint32_t Crypto = 1u << 4; // ICryptoHash
inline constexpr uint32_t TransformCore = 1u << 5; // ITransformCore
inline constexpr uint32_t Block = 1u << 6; // IBlockHash
inline constexpr uint32_t NonBlock = 1u << 7; // IMultipleTransformNonBlock
inline constexpr uint32_t Keyed = 1u << 8; // IHashWithKey
} // namespace hashclass

struct THashClassRow {
    const char* name; // what GetName answers
    Ref<IHash> (*make)();
    int32_t hashSize;
    int32_t blockSize;
    uint32_t markers; // the hashclass bits
};

// Every class, and the further configurations whose name or sizes differ.
std::span<const THashClassRow> HashClassRows();
// The row of that name, or null.
const THashClassRow* FindHashClassRow(const std::string& name);
// Fails the current test, naming the object, where the object differs from
// the row of its name or no row has its name.
void ExpectMatchesItsRow(const Ref<IHash>& hash);
