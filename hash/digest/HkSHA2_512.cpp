/*
 * Gives SHA-512 its initial hash value and a 64-byte result, built on TSHA2_512Base, which handles
 * the 128-byte blocks, padding and compression.
 */
#include "hash/digest/HkSHA2_512.h"

namespace {

// H(0) of FIPS 180-4 section 5.3.5.
constexpr uint64_t InitialHash[8] = {
    0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1,
    0x510E527FADE682D1, 0x9B05688C2B3E6C1F, 0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179,
};

} // namespace

TSHA2_512::TSHA2_512() : TSHA2_512Base(64) {}

void TSHA2_512::Initialize() { Start(InitialHash); }

Ref<IHash> TSHA2_512::Clone()
{
    auto clone = MakeRef<TSHA2_512>();
    CopySHA2StateTo(*clone);
    return FinishClone(clone);
}

// All eight 64-bit state words: 8 × 8 = 64 bytes.
TBytes TSHA2_512::GetResult() { return StateBytes(8); }
