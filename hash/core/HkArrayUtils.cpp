/*
 * Fills ranges of the library's byte and word arrays, zero-fills whole arrays and matrices row by
 * row, joins two word arrays and copies matrices row by row. It also compares byte arrays without
 * stopping at the first difference. The fill functions check only for an empty array or an empty
 * range, so callers must keep the indexes within the array.
 */
#include "hash/core/HkArrayUtils.h"

#include <algorithm>
#include <cstring>

void FillBytes(const TBytes& data, int32_t start, int32_t end, uint8_t value)
{
    if (!data.Empty() && start < end)
        std::fill(data.Data() + start, data.Data() + end, value);
}

void FillUInt32(const THashKitUInt32Array& data, int32_t start, int32_t end, uint32_t value)
{
    if (!data.Empty() && start < end)
        std::fill(data.Data() + start, data.Data() + end, value);
}

void FillUInt64(const THashKitUInt64Array& data, int32_t start, int32_t end, uint64_t value)
{
    if (!data.Empty() && start < end)
        std::fill(data.Data() + start, data.Data() + end, value);
}

void FillMemory(void* address, int32_t count, uint8_t value)
{
    if (address != nullptr && count > 0)
        std::memset(address, value, static_cast<size_t>(count));
}

void ZeroFillBytes(const TBytes& data) { FillBytes(data, 0, data.Length(), 0); }
void ZeroFillUInt32(const THashKitUInt32Array& data) { FillUInt32(data, 0, data.Length(), 0); }
void ZeroFillUInt64(const THashKitUInt64Array& data) { FillUInt64(data, 0, data.Length(), 0); }

void ZeroFillMatrixUInt32(const THashKitMatrixUInt32Array& matrix)
{
    for (const auto& row : matrix)
        ZeroFillUInt32(row);
}

void ZeroFillMatrixUInt64(const THashKitMatrixUInt64Array& matrix)
{
    for (const auto& row : matrix)
        ZeroFillUInt64(row);
}

THashKitUInt32Array ConcatenateUInt32(const THashKitUInt32Array& first, const THashKitUInt32Array& second)
{
    // The result holds first's words followed by second's.
    THashKitUInt32Array result(first.Length() + second.Length());
    std::copy(first.begin(), first.end(), result.Data());
    std::copy(second.begin(), second.end(), result.Data() + first.Length());
    return result;
}

namespace {
template <typename Matrix>
Matrix CloneMatrix(const Matrix& matrix)
{
    Matrix result(matrix.Length());
    for (int32_t i = 0; i < matrix.Length(); ++i)
        result[i] = matrix[i].Copy();
    return result;
}
} // namespace

THashKitMatrixUInt32Array CloneMatrixUInt32(const THashKitMatrixUInt32Array& matrix) { return CloneMatrix(matrix); }
THashKitMatrixUInt64Array CloneMatrixUInt64(const THashKitMatrixUInt64Array& matrix) { return CloneMatrix(matrix); }

bool ConstantTimeEqual(const TBytes& a, const TBytes& b)
{
    // A length mismatch sets bits in diff up front, and the loop still runs over the shorter
    // length. Lengths 3 and 4 give diff = 7, so the answer is false whatever the bytes.
    uint32_t diff = static_cast<uint32_t>(a.Length()) ^ static_cast<uint32_t>(b.Length());
    const int32_t common = std::min(a.Length(), b.Length());
    for (int32_t i = 0; i < common; ++i)
        diff |= uint32_t{a[i]} ^ uint32_t { b[i] };
    // Only a zero diff means equal; no single byte decides the result early.
    return diff == 0;
}
