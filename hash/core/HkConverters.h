// Byte-order converters and the text forms of byte arrays.
#pragma once

#include "platform/DynArray.h"
#include "platform/Encoding.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace hkconverters {
// Message templates for the argument exceptions; the %d and %s placeholders are filled in the
// order they appear, so SRangeOutsideArray takes the range's length, then its index, then the
// array's length.
inline constexpr const char* SAEncodingNilError = "AEncoding cannot be nil";
inline constexpr const char* SRangeOutsideArray =
    "The range of %d bytes at index %d lies outside the array of %d bytes";
inline constexpr const char* SHexTextTooLong = "The hexadecimal text of %d bytes would exceed %d characters";
inline constexpr const char* STextTooLong = "The text needs more than %d bytes in %s";
} // namespace hkconverters

// Upper-case hexadecimal digits of `length` bytes from `start`, "-" between
// bytes. A range outside `data`, or more bytes than a text of three characters
// each can hold in a character array, raise EArgumentOutOfRangeHashKitException.
std::string BytesToDashedHex(const TBytes& data, int32_t start, int32_t length);
std::string BytesToDashedHex(const TBytes& data);
std::string BytesToDashedHex(const TBytes& data, int32_t start);
// Upper-case hexadecimal, with "-" between bytes only when `group` is true.
std::string BytesToHexString(const TBytes& data, bool group);
TBytes StringToBytes(const std::string& text, const TEncoding* encoding);
std::string BytesToString(const TBytes& data, const TEncoding* encoding);

// Copies reversing every 4-byte (8-byte) group.
void SwapCopyUInt32(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                    int32_t length);
void SwapCopyUInt64(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                    int32_t length);
// Moves words between native form and big- or little-endian bytes.
void CopyBigEndian32(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                     int32_t length);
void CopyBigEndian64(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                     int32_t length);
void CopyLittleEndian32(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                        int32_t length);
void CopyLittleEndian64(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                        int32_t length);

// Single words at any address; the compression functions use them inline.
inline uint32_t ReadUInt32LE(const void* address, int32_t index)
{
    // memcpy rather than a cast to uint32_t* lets any unaligned address be read without undefined
    // behaviour. `index` is a byte offset, not a word number, so ReadUInt32LE(p, 4) reads bytes 4
    // to 7. No range is checked: the caller must own those bytes. Bytes 01 02 03 04 give
    // 0x04030201.
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(address) + index, 4);
    // On a big-endian host the load put byte 0 in the high end, so it is reversed. On a
    // little-endian host the if constexpr compiles no swap at all.
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    return value;
}

// Bytes 01 02 03 04 05 06 07 08 give 0x0807060504030201. The same rules apply as for the 32-bit
// read.
inline uint64_t ReadUInt64LE(const void* address, int32_t index)
{
    uint64_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(address) + index, 8);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap64(value);
    return value;
}

// Byte 0 becomes the most significant, so bytes 01 02 03 04 give 0x01020304. The swap is compiled
// only on little-endian hosts.
inline uint32_t ReadUInt32BE(const void* address, int32_t index)
{
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(address) + index, 4);
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap32(value);
    return value;
}

inline uint64_t ReadUInt64BE(const void* address, int32_t index)
{
    uint64_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(address) + index, 8);
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap64(value);
    return value;
}

// The index-0 forms, for a pointer already at the word.
inline uint32_t LittleEndianToNative32(const void* address) { return ReadUInt32LE(address, 0); }
inline uint64_t LittleEndianToNative64(const void* address) { return ReadUInt64LE(address, 0); }

// The swap happens before the store, so the byte at `index` gets the least significant byte.
// 0x11223344 is stored as 44 33 22 11. `value` is a parameter copy, so the swap never reaches the
// caller.
inline void WriteUInt32LE(void* address, int32_t index, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    std::memcpy(static_cast<uint8_t*>(address) + index, &value, 4);
}

inline void WriteUInt64LE(void* address, int32_t index, uint64_t value)
{
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap64(value);
    std::memcpy(static_cast<uint8_t*>(address) + index, &value, 8);
}

// 0x11223344 is stored as 11 22 33 44, which is the order in which block hashes append their
// big-endian length.
inline void WriteUInt32BE(void* address, int32_t index, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap32(value);
    std::memcpy(static_cast<uint8_t*>(address) + index, &value, 4);
}

inline void WriteUInt64BE(void* address, int32_t index, uint64_t value)
{
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap64(value);
    std::memcpy(static_cast<uint8_t*>(address) + index, &value, 8);
}
