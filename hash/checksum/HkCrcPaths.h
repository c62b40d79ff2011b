// The update paths of the CRC block routines: the tables, the folding with
// 128-bit carry-less multiplication in HkCrc_pclmul.cpp and the one with
// 512-bit carry-less multiplication in HkCrc_vpclmul.cpp. They update the bare
// register: the inversions of CRC-32 stay with the callers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crcpaths {

inline constexpr uint32_t Crc32Polynomial = 0xEDB88320u; // reflected 0x04C11DB7
inline constexpr uint64_t Crc64Polynomial = 0x95AC9329AC4BC9B5ull; // reflected 0xAD93D23594C935A9

// Out of line on purpose: the folding file calls them for its last block
// and its tail, and an inline copy compiled there with its instruction sets
// could be the one the linker keeps for every caller.
uint32_t Crc32Table(uint32_t crc, const uint8_t* p, size_t length);
uint64_t Crc64Table(uint64_t crc, const uint8_t* p, size_t length);

// At least 16 bytes.
uint32_t Crc32Folding(uint32_t crc, const uint8_t* p, size_t length);
uint64_t Crc64Folding(uint64_t crc, const uint8_t* p, size_t length);

// At least 64 bytes.
uint32_t Crc32WideFolding(uint32_t crc, const uint8_t* p, size_t length);
uint64_t Crc64WideFolding(uint64_t crc, const uint8_t* p, size_t length);

} // namespace crcpaths
