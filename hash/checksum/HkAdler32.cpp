#include "hash/checksum/HkAdler32.h"

#include "hash/checksum/HkAdler32Paths.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkHashResult.h"

namespace hkadler32 {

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

TAdler32::UpdateFunction FastestUpdate()
{
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX512))
        return hkadler32::UpdateAvx512;
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX2))
        return hkadler32::UpdateAvx2;
    if (HkCpuFeatures::Has(HkCpuFeatures::SSSE3))
        return hkadler32::UpdateSsse3;
    return hkadler32::UpdatePortable;
}

} // namespace

TAdler32::TAdler32() : THash(4, 1), Update(FastestUpdate()) {}

void TAdler32::Initialize()
{
    A = 1;
    B = 0;
}

void TAdler32::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    Update(A, B, data.Data() + index, length);
}

Ref<IHashResult> TAdler32::TransformFinal()
{
    TBytes digest(GetHashSize());
    WriteUInt32BE(digest.Data(), 0, (B << 16) | A);
    Ref<IHashResult> result(new THashResult(digest));
    Initialize();
    return result;
}

Ref<IHash> TAdler32::Clone()
{
    auto clone = MakeRef<TAdler32>();
    clone->A = A;
    clone->B = B;
    clone->Update = Update;
    return FinishClone(clone);
}
