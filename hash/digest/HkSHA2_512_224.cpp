/*
 * SHA-512/224 on the shared SHA-512 compression, differing only in its initial hash value and its
 * 28-byte result.
 */
#include "hash/digest/HkSHA2_512_224.h"

namespace {

// H(0) of FIPS 180-4 section 5.3.6.1.
constexpr uint64_t InitialHash[8] = {
    0x8C3D37C819544DA2, 0x73E1996689DCD4D6, 0x1DFAB7AE32FF9C82, 0x679DD514582F9FCF,
    0x0F6D2B697BD44DA8, 0x77E36F7304C48942, 0x3F9D85A86A1D36C8, 0x1112E6AD91D692A1,
};

} // namespace

TSHA2_512_224::TSHA2_512_224() : TSHA2_512Base(28) {}

void TSHA2_512_224::Initialize() { Start(InitialHash); }

Ref<IHash> TSHA2_512_224::Clone()
{
    auto clone = MakeRef<TSHA2_512_224>();
    CopySHA2StateTo(*clone);
    return FinishClone(clone);
}

// Four words make 32 bytes, which StateBytes cuts to the 28 of HashSize.
TBytes TSHA2_512_224::GetResult() { return StateBytes(4); }
