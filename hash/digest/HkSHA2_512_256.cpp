/*
 * SHA-512/256 on the shared SHA-512 compression, differing only in its initial hash value and its
 * 32-byte result.
 */
#include "hash/digest/HkSHA2_512_256.h"

namespace {

// H(0) of FIPS 180-4 section 5.3.6.2.
constexpr uint64_t InitialHash[8] = {
    0x22312194FC2BF72C, 0x9F555FA3C84C64C2, 0x2393B86B6F53B151, 0x963877195940EABD,
    0x96283EE2A88EFFE3, 0xBE5E1E2553863992, 0x2B0199FC2C85B8AA, 0x0EB72DDC81C52CA2,
};

} // namespace

TSHA2_512_256::TSHA2_512_256() : TSHA2_512Base(32) {}

void TSHA2_512_256::Initialize() { Start(InitialHash); }

Ref<IHash> TSHA2_512_256::Clone()
{
    auto clone = MakeRef<TSHA2_512_256>();
    CopySHA2StateTo(*clone);
    return FinishClone(clone);
}

// Four big-endian words are exactly the 32 bytes of HashSize, so nothing is cut.
TBytes TSHA2_512_256::GetResult() { return StateBytes(4); }
