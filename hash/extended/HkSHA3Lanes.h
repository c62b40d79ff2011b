// Keccak-f[1600] written once for any lane type: plain 64-bit words, or
// vector registers holding one lane each where the instruction set has
// three-input logic and rotations. Everything stays in an unnamed namespace
// and the instruction-set files include nothing else of the library, so no
// inline function compiled for one instruction set reaches other callers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Each absorbs `count` consecutive blocks of `rateLanes` little-endian words
// into the 25 lanes of `state` (xor, then Keccak-f[1600]), keeping the lanes
// in registers from block to block.
// With 64-bit rotations and three-input logic in vector registers.
void KeccakAbsorbAvx512(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes);
// On 64-bit words compiled for BMI1 and BMI2: chi's and-not is one
// instruction (andn) and rotations leave their source intact (rorx).
void KeccakAbsorbBmi(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes);

namespace {

// One lane in a 64-bit word. The rotation is written out rather than taken
// from <bit>, so that no inline function outside this unnamed namespace is
// compiled with an instruction-set file's flags.
struct ScalarKeccakLanes {
    using V = uint64_t;
    static V Load(const uint64_t* lane) { return *lane; }
    static V LoadBytes(const uint8_t* p)
    {
        uint64_t x;
        std::memcpy(&x, p, 8);
        if constexpr (std::endian::native == std::endian::big)
            x = __builtin_bswap64(x);
        return x;
    }
    static void Store(uint64_t* lane, V x) { *lane = x; }
    static V Constant(uint64_t x) { return x; }
    static V Xor(V a, V b) { return a ^ b; }
    static V Xor5(V a, V b, V c, V d, V e) { return a ^ b ^ c ^ d ^ e; }
    static V Chi(V a, V b, V c) { return a ^ (~b & c); }
    template <int N>
    static V Rotl(V x)
    {
        return (x << N) | (x >> (64 - N));
    }
};

// The round constants of iota, FIPS 202 section 3.2.5.
constexpr uint64_t kKeccakRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808A, 0x8000000080008000, 0x000000000000808B,
    0x0000000080000001, 0x8000000080008081, 0x8000000000008009, 0x000000000000008A, 0x0000000000000088,
    0x0000000080008009, 0x000000008000000A, 0x000000008000808B, 0x800000000000008B, 0x8000000000008089,
    0x8000000000008003, 0x8000000000008002, 0x8000000000000080, 0x000000000000800A, 0x800000008000000A,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008,
};

// chi on one plane: b holds the plane after theta, rho and pi.
template <class L, class V>
inline void KeccakChi(V* e, V b0, V b1, V b2, V b3, V b4)
{
    e[0] = L::Chi(b0, b1, b2);
    e[1] = L::Chi(b1, b2, b3);
    e[2] = L::Chi(b2, b3, b4);
    e[3] = L::Chi(b3, b4, b0);
    e[4] = L::Chi(b4, b0, b1);
}

// theta's d for each column x: the parities of columns x - 1 and x + 1,
// the latter rotated by one.
template <class L, class V>
inline void KeccakTheta(const V* a, V& d0, V& d1, V& d2, V& d3, V& d4)
{
    const V c0 = L::Xor5(a[0], a[5], a[10], a[15], a[20]);
    const V c1 = L::Xor5(a[1], a[6], a[11], a[16], a[21]);
    const V c2 = L::Xor5(a[2], a[7], a[12], a[17], a[22]);
    const V c3 = L::Xor5(a[3], a[8], a[13], a[18], a[23]);
    const V c4 = L::Xor5(a[4], a[9], a[14], a[19], a[24]);
    d0 = L::Xor(c4, L::template Rotl<1>(c1));
    d1 = L::Xor(c0, L::template Rotl<1>(c2));
    d2 = L::Xor(c1, L::template Rotl<1>(c3));
    d3 = L::Xor(c2, L::template Rotl<1>(c4));
    d4 = L::Xor(c3, L::template Rotl<1>(c0));
}

// theta's column parity d applied to a lane, then rho's rotation.
template <class L, int R, class V>
inline V KeccakRho(V lane, V d)
{
    return L::template Rotl<R>(L::Xor(lane, d));
}

// One round from lanes a into lanes e (lane (x, y) at x + 5y). Plane y of the
// result takes, through pi, lane (x + 3y mod 5, x) of a, rotated by that
// lane's rho offset.
template <class L, class V>
inline void KeccakRound(const V* a, V* e, uint64_t roundConstant)
{
    V d0, d1, d2, d3, d4;
    KeccakTheta<L>(a, d0, d1, d2, d3, d4);
    KeccakChi<L>(e + 0, L::Xor(a[0], d0), KeccakRho<L, 44>(a[6], d1), KeccakRho<L, 43>(a[12], d2),
                 KeccakRho<L, 21>(a[18], d3), KeccakRho<L, 14>(a[24], d4));
    e[0] = L::Xor(e[0], L::Constant(roundConstant));
    KeccakChi<L>(e + 5, KeccakRho<L, 28>(a[3], d3), KeccakRho<L, 20>(a[9], d4), KeccakRho<L, 3>(a[10], d0),
                 KeccakRho<L, 45>(a[16], d1), KeccakRho<L, 61>(a[22], d2));
    KeccakChi<L>(e + 10, KeccakRho<L, 1>(a[1], d1), KeccakRho<L, 6>(a[7], d2), KeccakRho<L, 25>(a[13], d3),
                 KeccakRho<L, 8>(a[19], d4), KeccakRho<L, 18>(a[20], d0));
    KeccakChi<L>(e + 15, KeccakRho<L, 27>(a[4], d4), KeccakRho<L, 36>(a[5], d0), KeccakRho<L, 10>(a[11], d1),
                 KeccakRho<L, 15>(a[17], d2), KeccakRho<L, 56>(a[23], d3));
    KeccakChi<L>(e + 20, KeccakRho<L, 62>(a[2], d2), KeccakRho<L, 55>(a[8], d3), KeccakRho<L, 39>(a[14], d4),
                 KeccakRho<L, 41>(a[15], d0), KeccakRho<L, 2>(a[21], d1));
}

// For each of `count` blocks: the block's `rateLanes` words xored into the
// first lanes, then the 24 rounds, two per pass so that the lanes stay in
// registers, moving from a to e and back. L supplies Load and Store of one
// lane and LoadBytes of one little-endian message word; Round is one round
// on L's lanes.
template <class L, void (*Round)(const typename L::V*, typename L::V*, uint64_t) = KeccakRound<L, typename L::V>>
void KeccakAbsorb(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes)
{
    using V = typename L::V;
    V a[25], e[25];
    for (int32_t i = 0; i < 25; ++i)
        a[i] = L::Load(state + i);
    for (; count > 0; --count, blocks += 8 * rateLanes) {
        // Fixed indices keep a[] in registers; the test on i is the same for every block.
#pragma GCC unroll 25
        for (int32_t i = 0; i < 25; ++i)
            if (i < rateLanes)
                a[i] = L::Xor(a[i], L::LoadBytes(blocks + 8 * i));
        for (int32_t round = 0; round < 24; round += 2) {
            Round(a, e, kKeccakRoundConstants[round]);
            Round(e, a, kKeccakRoundConstants[round + 1]);
        }
    }
    for (int32_t i = 0; i < 25; ++i)
        L::Store(state + i, a[i]);
}

} // namespace
