/*
 * Gives SHA-224 its own initial hash value and a 28-byte result, built on TSHA2_256Base, which
 * handles the blocks, padding and compression.
 */
#include "hash/digest/HkSHA2_224.h"

namespace {

// H(0) of FIPS 180-4 section 5.3.2.
constexpr uint32_t InitialHash[8] = {
    0xC1059ED8, 0x367CD507, 0x3070DD17, 0xF70E5939, 0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4,
};

} // namespace

TSHA2_224::TSHA2_224() : TSHA2_256Base(28) {}

void TSHA2_224::Initialize() { Start(InitialHash); }

Ref<IHash> TSHA2_224::Clone()
{
    auto clone = MakeRef<TSHA2_224>();
    CopySHA2StateTo(*clone);
    return FinishClone(clone);
}

// Seven of the eight state words, 7 × 4 = 28 bytes.
TBytes TSHA2_224::GetResult() { return StateBytes(7); }
