#include "Oracles.h"

#include "hash/extended/HkHaval.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

// libmhash's own HAVAL functions, which take the pass count; its public
// MHASH_HAVAL* digests are the 3-pass ones. They are exported but not declared.
extern "C" {
int havalInit(void* context, int passes, int bits);
int havalUpdate(void* context, const uint8_t* data, uint32_t length);
int havalFinal(void* context, uint8_t* digest);
}

namespace {

Oracle MhashHaval5(int32_t bits)
{
    return [=](const TBytes& message) {
        // Far larger than mhash's context.
        const std::unique_ptr<void, decltype(&std::free)> context(std::aligned_alloc(4096, 4096), &std::free);
        if (havalInit(context.get(), 5, bits) != 0)
            throw std::runtime_error("havalInit refused the parameters");
        havalUpdate(context.get(), message.Data(), static_cast<uint32_t>(message.Length()));
        TBytes digest(bits / 8);
        havalFinal(context.get(), digest.Data());
        return digest;
    };
}

// The last block holds the parameter bytes and the bit count from byte 118 on.
const std::vector<int32_t> PaddingEdges = {117, 118, 119, 245, 246, 247};

} // namespace

QUARIX_DIFFERENTIAL_ROW(
    "THaval_5_128_Mhash", [] { return Ref<IHash>(new THaval_5_128()); }, MhashHaval5(128), PaddingEdges);
QUARIX_DIFFERENTIAL_ROW(
    "THaval_5_160_Mhash", [] { return Ref<IHash>(new THaval_5_160()); }, MhashHaval5(160), PaddingEdges);
QUARIX_DIFFERENTIAL_ROW(
    "THaval_5_192_Mhash", [] { return Ref<IHash>(new THaval_5_192()); }, MhashHaval5(192), PaddingEdges);
QUARIX_DIFFERENTIAL_ROW(
    "THaval_5_224_Mhash", [] { return Ref<IHash>(new THaval_5_224()); }, MhashHaval5(224), PaddingEdges);
QUARIX_DIFFERENTIAL_ROW(
    "THaval_5_256_Mhash", [] { return Ref<IHash>(new THaval_5_256()); }, MhashHaval5(256), PaddingEdges);
