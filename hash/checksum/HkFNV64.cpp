/*
 * Hashes bytes with 64-bit FNV-0: the value starts at zero, each byte is multiplied in before
 * being xored, and TransformFinal returns it and resets.
 */
#include "hash/checksum/HkFNV64.h"

#include "hash/core/HkHashResult.h"

namespace {
constexpr uint64_t Prime = 0x100000001B3ull;
} // namespace

TFNV64::TFNV64() : THash(8, 1) {}

void TFNV64::Initialize() { HashValue = 0; }

void TFNV64::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    uint64_t h = HashValue;
    for (const uint8_t *p = data.Data() + index, *end = p + length; p < end; ++p)
        h = (h * Prime) ^ *p;
    HashValue = h;
}

Ref<IHashResult> TFNV64::TransformFinal()
{
    Ref<IHashResult> result(new THashResult(HashValue));
    Initialize();
    return result;
}

Ref<IHash> TFNV64::Clone()
{
    auto clone = MakeRef<TFNV64>();
    clone->HashValue = HashValue;
    return FinishClone(clone);
}
