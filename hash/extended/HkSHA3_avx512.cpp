// Keccak-f[1600] with each lane in the low half of a vector register: the
// five-way xors of theta and chi's and-not-xor are one or two three-input
// logic instructions, and rotations are single instructions.
#include "hash/extended/HkSHA3Lanes.h"

#include <immintrin.h>

namespace {

struct Avx512KeccakLanes {
    using V = __m128i;
    // Truth tables of the three-input logic: a ^ b ^ c, and a ^ (~b & c).
    static constexpr int kXor3 = 0x96;
    static constexpr int kChi = 0xD2;

    static V Load(const uint64_t* lane) { return _mm_loadl_epi64(reinterpret_cast<const V*>(lane)); }
    // x86 is little-endian: a message word is a lane as it stands.
    static V LoadBytes(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const V*>(p)); }
    static void Store(uint64_t* lane, V x) { _mm_storel_epi64(reinterpret_cast<V*>(lane), x); }
    static V Constant(uint64_t x) { return _mm_set_epi64x(0, static_cast<int64_t>(x)); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V Xor5(V a, V b, V c, V d, V e)
    {
        return _mm_ternarylogic_epi64(_mm_ternarylogic_epi64(a, b, c, kXor3), d, e, kXor3);
    }
    static V Chi(V a, V b, V c) { return _mm_ternarylogic_epi64(a, b, c, kChi); }
    template <int N>
    static V Rotl(V x)
    {
        return _mm_rol_epi64(x, N);
    }
};

} // namespace

void KeccakAbsorbAvx512(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes)
{
    KeccakAbsorb<Avx512KeccakLanes>(state, blocks, count, rateLanes);
}
