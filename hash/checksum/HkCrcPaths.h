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

// The foldings run `Lanes` independent lanes, which keep several
// multiplications in flight: 8 on x86-64, whose 16 (32) vector registers hold
// eight lanes, their keys and the loads; 4 on 32-bit code, which has eight
// vector registers. Both counts are built on x86-64, so that its tests run
// the 32-bit build's folding too.
#if defined(__x86_64__)
inline constexpr size_t kFoldingLanes = 8;
#else
inline constexpr size_t kFoldingLanes = 4;
#endif

// At least 16 bytes.
template <size_t Lanes>
uint32_t Crc32Folding(uint32_t crc, const uint8_t* p, size_t length);
template <size_t Lanes>
uint64_t Crc64Folding(uint64_t crc, const uint8_t* p, size_t length);

// At least 64 bytes.
template <size_t Lanes>
uint32_t Crc32WideFolding(uint32_t crc, const uint8_t* p, size_t length);
template <size_t Lanes>
uint64_t Crc64WideFolding(uint64_t crc, const uint8_t* p, size_t length);

} // namespace crcpaths
