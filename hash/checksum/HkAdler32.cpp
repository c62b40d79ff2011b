/*
 * Computes Adler-32 from two running sums, A starting at 1 and B at 0, handing each input block to
 * the update routine ChoosePath picks from kPaths for CpuFeatures(), with the portable one needing
 * no features. TransformFinal packs B above A and resets the sums.
 */
#include "hash/checksum/HkAdler32.h"

#include "hash/checksum/HkAdler32Paths.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkHashResult.h"

namespace hkadler32 {

// Sums up to PortableChunk bytes without reducing, then reduces both; 8000 bytes go as 3800, 3800
// and 400. A length of zero or less leaves the sums unchanged.
void UpdatePortable(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length)
{
    while (length > 0) {
        const int32_t n = length < PortableChunk ? length : PortableChunk;
        uint32_t s1 = a, s2 = b;
        for (int32_t i = 0; i < n; ++i) {
            s1 += p[i];
            s2 += s1;
        }
        a = s1 % Modulus;
        b = s2 % Modulus;
        p += n;
        length -= n;
    }
}

} // namespace hkadler32

namespace {

// Adds `length` bytes at `p` to the sums a and b, both reduced before and after.
using UpdateFunction = void (*)(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length);

// The paths, fastest first.
constexpr HkCpuFeatures::TPath<UpdateFunction> kPaths[] = {
    {"avx512", HkCpuFeatures::AVX512, hkadler32::UpdateAvx512},
    {"avx2", HkCpuFeatures::AVX2, hkadler32::UpdateAvx2},
    {"ssse3", HkCpuFeatures::SSSE3, hkadler32::UpdateSsse3},
    {"portable", 0, hkadler32::UpdatePortable},
};

} // namespace

TAdler32::TAdler32() : THash(4, 1) {}

std::string TAdler32::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Name; }

void TAdler32::Initialize()
{
    A = 1;
    B = 0;
}

void TAdler32::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    // GetProvider reports the same choice, made from the same table and features.
    HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Run(A, B, data.Data() + index, length);
}

Ref<IHashResult> TAdler32::TransformFinal()
{
    TBytes digest(GetHashSize());
    // Empty input gives 00 00 00 01; the single byte 0x61 gives A = 98, B = 98, so 00 62 00 62.
    WriteUInt32BE(digest.Data(), 0, (B << 16) | A);
    Ref<IHashResult> result(new THashResult(digest));
    // Resetting here lets the object hash the next message without an explicit Initialize.
    Initialize();
    return result;
}

Ref<IHash> TAdler32::Clone()
{
    auto clone = MakeRef<TAdler32>();
    clone->A = A;
    clone->B = B;
    return FinishClone(clone);
}
