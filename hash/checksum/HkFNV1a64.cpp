/*
 * Hashes bytes with 64-bit FNV-1a: Initialize loads the offset basis, TransformBytes folds each
 * byte in, and TransformFinal returns the value and re-initializes for the next message.
 */
#include "hash/checksum/HkFNV1a64.h"

#include "hash/core/HkHashResult.h"

namespace {
constexpr uint64_t OffsetBasis = 0xCBF29CE484222325ull;
constexpr uint64_t Prime = 0x100000001B3ull;
} // namespace

TFNV1a64::TFNV1a64() : THash(8, 1) {}

void TFNV1a64::Initialize() { HashValue = OffsetBasis; }

void TFNV1a64::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    uint64_t h = HashValue;
    for (const uint8_t *p = data.Data() + index, *end = p + length; p < end; ++p)
        h = (h ^ *p) * Prime;
    HashValue = h;
}

Ref<IHashResult> TFNV1a64::TransformFinal()
{
    Ref<IHashResult> result(new THashResult(HashValue));
    Initialize();
    return result;
}

Ref<IHash> TFNV1a64::Clone()
{
    auto clone = MakeRef<TFNV1a64>();
    clone->HashValue = HashValue;
    return FinishClone(clone);
}
