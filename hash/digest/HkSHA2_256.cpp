/*
 * Gives SHA-256 its initial hash value and a 32-byte result, built on TSHA2_256Base, which handles
 * the blocks, padding and compression.
 */
#include "hash/digest/HkSHA2_256.h"

namespace {

// H(0) of FIPS 180-4 section 5.3.3.
constexpr uint32_t InitialHash[8] = {
    0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19,
};

} // namespace

TSHA2_256::TSHA2_256() : TSHA2_256Base(32) {}

void TSHA2_256::Initialize() { Start(InitialHash); }

Ref<IHash> TSHA2_256::Clone()
{
    auto clone = MakeRef<TSHA2_256>();
    // The clone takes this object's state words, buffer and counter.
    CopySHA2StateTo(*clone);
    return FinishClone(clone);
}

TBytes TSHA2_256::GetResult() { return StateBytes(8); }
