// Bit-at-a-time references of the two CRCs, written from their parameters
// alone.
#pragma once

#include "platform/DynArray.h"

#include <cstdint>

inline uint32_t ReferenceCrc32(const TBytes& data)
{
    // Reflected CRC-32 with polynomial 0xEDB88320, an all-ones start and a final inversion; for
    // the ASCII bytes "123456789" it gives 0xCBF43926.
    uint32_t crc = 0xFFFFFFFFu;
    for (int32_t i = 0; i < data.Length(); ++i) {
        crc ^= data[i];
        for (int32_t bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
    }
    return ~crc;
}

inline uint64_t ReferenceCrc64(const TBytes& data)
{
    // The same bitwise loop with a 64-bit reflected polynomial; the register is returned as it
    // stands, without a final inversion.
    uint64_t crc = ~uint64_t{0};
    for (int32_t i = 0; i < data.Length(); ++i) {
        crc ^= data[i];
        for (int32_t bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0x95AC9329AC4BC9B5ull : 0);
    }
    return crc;
}
