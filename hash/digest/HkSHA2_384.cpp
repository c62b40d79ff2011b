#include "hash/digest/HkSHA2_384.h"

namespace {

// H(0) of FIPS 180-4 section 5.3.4.
constexpr uint64_t InitialHash[8] = {
    0xCBBB9D5DC1059ED8, 0x629A292A367CD507, 0x9159015A3070DD17, 0x152FECD8F70E5939,
    0x67332667FFC00B31, 0x8EB44A8768581511, 0xDB0C2E0D64F98FA7, 0x47B5481DBEFA4FA4,
};

} // namespace

// Gives SHA-384 its own initial hash value and a 48-byte result, built on TSHA2_512Base, which
// handles the 128-byte blocks, padding and compression.
TSHA2_384::TSHA2_384() : TSHA2_512Base(48) {}

void TSHA2_384::Initialize() { Start(InitialHash); }

Ref<IHash> TSHA2_384::Clone()
{
    auto clone = MakeRef<TSHA2_384>();
    CopySHA2StateTo(*clone);
    return FinishClone(clone);
}

// Six of the eight 64-bit state words: 6 × 8 = 48 bytes.
TBytes TSHA2_384::GetResult() { return StateBytes(6); }
