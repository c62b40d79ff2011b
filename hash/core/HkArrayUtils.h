// Fills, zero-fills, joins and deep copies of the library's arrays.
// Ranges are a start index and an exclusive end index.
#pragma once

#include "hash/core/HkHashKitTypes.h"

#include <cstdint>
#include <cstring>

void FillBytes(const TBytes& data, int32_t start, int32_t end, uint8_t value);
void FillUInt32(const THashKitUInt32Array& data, int32_t start, int32_t end, uint32_t value);
void FillUInt64(const THashKitUInt64Array& data, int32_t start, int32_t end, uint64_t value);
// `count` bytes at `address` := value; a null address is left alone.
void FillMemory(void* address, int32_t count, uint8_t value);
void ZeroFillBytes(const TBytes& data);
void ZeroFillUInt32(const THashKitUInt32Array& data);
void ZeroFillUInt64(const THashKitUInt64Array& data);
void ZeroFillMatrixUInt32(const THashKitMatrixUInt32Array& matrix);
void ZeroFillMatrixUInt64(const THashKitMatrixUInt64Array& matrix);
THashKitUInt32Array ConcatenateUInt32(const THashKitUInt32Array& first, const THashKitUInt32Array& second);
THashKitMatrixUInt32Array CloneMatrixUInt32(const THashKitMatrixUInt32Array& matrix);
THashKitMatrixUInt64Array CloneMatrixUInt64(const THashKitMatrixUInt64Array& matrix);
// Equal bytes and equal lengths, in time that depends only on the lengths.
bool ConstantTimeEqual(const TBytes& a, const TBytes& b);

// Overwrites memory in a way the optimiser may not drop: for work areas that
// held message or key bytes.
inline void WipeMemory(void* address, int32_t count)
{
    std::memset(address, 0, static_cast<size_t>(count));
    // Tells the compiler the zeros are read, so the stores stay.
    __asm__ __volatile__("" : : "r"(address) : "memory");
}
