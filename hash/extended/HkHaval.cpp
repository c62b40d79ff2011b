#include "hash/extended/HkHaval.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "platform/Format.h"

#include <algorithm>
#include <bit>

namespace {

// The first 256 bits of the fractional part of pi.
constexpr uint32_t InitialState[8] = {0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344,
                                      0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89};

// The order in which each pass reads the 32 message words.
constexpr int32_t WordOrder[5][32] = {
    {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
     30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
    {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
     22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
     5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15},
};

// The additive constants of passes 2 to 5 (pass 1 has none): the fractional
// part of pi, continued after the initial state.
constexpr uint32_t Constants[5][32] = {
    {},
    {0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917,
     0x9216D5D9, 0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7, 0xB8E1AFED, 0x6A267E96,
     0xBA7C9045, 0xF12C7F99, 0x24A19947, 0xB3916CF7, 0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69,
     0xA458FEA3, 0xF4933D7E, 0x0D95748F, 0x728EB658, 0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5},
    {0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0, 0xCA417918, 0xB8DB38EF, 0x8E79DCB0, 0x603A180E,
     0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60, 0xE65525F3, 0xAA55AB94,
     0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE, 0xA15486AF, 0x7C72E993,
     0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6, 0xCE5C3E16, 0x9B87931E, 0xAFD6BA33, 0x6C24CF5C},
    {0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC, 0xFB21A991,
     0x487CAC60, 0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88, 0x23893E81, 0xD396ACC5,
     0x0F6D6FF3, 0x83F44239, 0x2E0B4482, 0xA4842004, 0x69C8F04A, 0x9E1F9B5E, 0x21C66842, 0xF6E96C9A,
     0x670C9C61, 0xABD388F0, 0x6A51A0D2, 0xD8542F68, 0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4},
    {0xBA3BF050, 0x7EFB2A98, 0xA1F1651D, 0x39AF0176, 0x66CA593E, 0x82430E88, 0x8CEE8619, 0x456F9FB4,
     0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073, 0x401A449F, 0x56C16AA6, 0x4ED3AA62, 0x363F7706,
     0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3, 0x49F1C09B, 0x075372C9, 0x80991B7B,
     0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B, 0x976CE0BD, 0x04C006BA, 0xC1A94FB6, 0x409F60C4},
};

// The Boolean functions F1 to F5 of the paper, arguments x6 .. x0, each
// composed with its input permutation for 5 passes. The paper's sums of
// products are factored (a ^ b ^ ab = a | b, a ^ ab = a & ~b) to save operations.
template <int32_t Pass>
inline uint32_t F(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0);

template <>
inline uint32_t F<0>(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // x6 x5 x4 x3 x2 x1 x0 -> x3 x4 x1 x0 x5 x2 x6
    const uint32_t a6 = x3, a5 = x4, a4 = x1, a3 = x0, a2 = x5, a1 = x2, a0 = x6;
    return (a1 & (a0 ^ a4)) ^ (a2 & a5) ^ (a3 & a6) ^ a0;
}

template <>
inline uint32_t F<1>(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // x6 x5 x4 x3 x2 x1 x0 -> x6 x2 x1 x0 x3 x4 x5
    const uint32_t a6 = x6, a5 = x2, a4 = x1, a3 = x0, a2 = x3, a1 = x4, a0 = x5;
    return (a2 & ((a1 & ~a3) ^ (a4 & a5) ^ a6 ^ a0)) ^ (a1 & a4) ^ (a5 & (a3 ^ a4)) ^ a0;
}

template <>
inline uint32_t F<2>(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // x6 x5 x4 x3 x2 x1 x0 -> x2 x6 x0 x4 x3 x1 x5
    const uint32_t a6 = x2, a5 = x6, a4 = x0, a3 = x4, a2 = x3, a1 = x1, a0 = x5;
    return (a3 & ((a1 & a2) ^ a6 ^ a0)) ^ (a1 & a4) ^ (a2 & a5) ^ a0;
}

template <>
inline uint32_t F<3>(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // x6 x5 x4 x3 x2 x1 x0 -> x1 x5 x3 x2 x0 x4 x6
    const uint32_t a6 = x1, a5 = x5, a4 = x3, a3 = x2, a2 = x0, a1 = x4, a0 = x6;
    return (a4 & ((a5 & ~a2) ^ (a3 | a6) ^ a1 ^ a0)) ^ (a3 & ((a1 & a2) ^ a5 ^ a6)) ^ (a2 & a6) ^ a0;
}

template <>
inline uint32_t F<4>(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // x6 x5 x4 x3 x2 x1 x0 -> x2 x5 x0 x6 x4 x3 x1
    const uint32_t a6 = x2, a5 = x5, a4 = x0, a3 = x6, a2 = x4, a1 = x3, a0 = x1;
    return (a1 & a4) ^ (a2 & a5) ^ (a3 & a6) ^ (a0 & ~((a1 & a2 & a3) ^ a5));
}

template <int32_t Pass>
inline void Step(uint32_t& x7, uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1,
                 uint32_t x0, const uint32_t* w, int32_t step)
{
    x7 = std::rotr(F<Pass>(x6, x5, x4, x3, x2, x1, x0), 7) + std::rotr(x7, 11) + w[WordOrder[Pass][step]] +
         Constants[Pass][step];
}

// Each step replaces one working word, t7 first, then t6, and so on round.
template <int32_t Pass>
inline void RunPass(uint32_t* t, const uint32_t* w)
{
    // Unrolled, so that word indexes and constants become immediates.
#pragma GCC unroll 4
    for (int32_t s = 0; s < 32; s += 8) {
        Step<Pass>(t[7], t[6], t[5], t[4], t[3], t[2], t[1], t[0], w, s);
        Step<Pass>(t[6], t[5], t[4], t[3], t[2], t[1], t[0], t[7], w, s + 1);
        Step<Pass>(t[5], t[4], t[3], t[2], t[1], t[0], t[7], t[6], w, s + 2);
        Step<Pass>(t[4], t[3], t[2], t[1], t[0], t[7], t[6], t[5], w, s + 3);
        Step<Pass>(t[3], t[2], t[1], t[0], t[7], t[6], t[5], t[4], w, s + 4);
        Step<Pass>(t[2], t[1], t[0], t[7], t[6], t[5], t[4], t[3], w, s + 5);
        Step<Pass>(t[1], t[0], t[7], t[6], t[5], t[4], t[3], t[2], w, s + 6);
        Step<Pass>(t[0], t[7], t[6], t[5], t[4], t[3], t[2], t[1], w, s + 7);
    }
}

// Bits lo .. hi of x, left at their places.
constexpr uint32_t Bits(uint32_t x, int32_t lo, int32_t hi)
{
    const uint32_t width = static_cast<uint32_t>(hi - lo + 1);
    const uint32_t mask = width == 32 ? ~0u : ((1u << width) - 1) << lo;
    return x & mask;
}

} // namespace

THaval::THaval(int32_t passes, int32_t hashSize) : TBlockHash(hashSize, 128), Passes(passes)
{
    if (hashSize < 1 || hashSize > 32)
        throw EArgumentInvalidHashKitException(Format(hkhaval::SInvalidHashSize, {hashSize}));
}

void THaval::Initialize()
{
    std::copy(std::begin(InitialState), std::end(InitialState), State);
    TBlockHash::Initialize();
}

void THaval::Finish()
{
    const uint64_t bits = ProcessedBytes * 8;
    const int32_t pos = Buffer.Pos;
    const int32_t n = pos < 118 ? 118 - pos : 246 - pos;
    TBytes pad(n + 10);
    pad[0] = 0x01;
    // Version 1 in the low 3 bits, the pass count above them; then the digest length in bits / 4.
    pad[n] = static_cast<uint8_t>(Passes << 3 | 1);
    pad[n + 1] = static_cast<uint8_t>(GetHashSize() * 2);
    WriteUInt64LE(pad.Data(), n + 2, bits);
    TransformBytes(pad, 0, n + 10);
}

void THaval::FoldDigest()
{
    uint32_t* w = State;
    switch (GetHashSize()) {
    case 16:
        w[0] += std::rotr(Bits(w[7], 0, 7) | Bits(w[6], 24, 31) | Bits(w[5], 16, 23) | Bits(w[4], 8, 15), 8);
        w[1] += std::rotr(Bits(w[7], 8, 15) | Bits(w[6], 0, 7) | Bits(w[5], 24, 31) | Bits(w[4], 16, 23), 16);
        w[2] += std::rotr(Bits(w[7], 16, 23) | Bits(w[6], 8, 15) | Bits(w[5], 0, 7) | Bits(w[4], 24, 31), 24);
        w[3] += Bits(w[7], 24, 31) | Bits(w[6], 16, 23) | Bits(w[5], 8, 15) | Bits(w[4], 0, 7);
        break;
    case 20:
        w[0] += std::rotr(Bits(w[7], 0, 5) | Bits(w[6], 25, 31) | Bits(w[5], 19, 24), 19);
        w[1] += std::rotr(Bits(w[7], 6, 11) | Bits(w[6], 0, 5) | Bits(w[5], 25, 31), 25);
        w[2] += Bits(w[7], 12, 18) | Bits(w[6], 6, 11) | Bits(w[5], 0, 5);
        w[3] += (Bits(w[7], 19, 24) | Bits(w[6], 12, 18) | Bits(w[5], 6, 11)) >> 6;
        w[4] += (Bits(w[7], 25, 31) | Bits(w[6], 19, 24) | Bits(w[5], 12, 18)) >> 12;
        break;
    case 24:
        w[0] += std::rotr(Bits(w[7], 0, 4) | Bits(w[6], 26, 31), 26);
        w[1] += Bits(w[7], 5, 9) | Bits(w[6], 0, 4);
        w[2] += (Bits(w[7], 10, 15) | Bits(w[6], 5, 9)) >> 5;
        w[3] += (Bits(w[7], 16, 20) | Bits(w[6], 10, 15)) >> 10;
        w[4] += (Bits(w[7], 21, 25) | Bits(w[6], 16, 20)) >> 16;
        w[5] += (Bits(w[7], 26, 31) | Bits(w[6], 21, 25)) >> 21;
        break;
    case 28:
        w[6] += Bits(w[7], 0, 3);
        w[5] += Bits(w[7], 4, 8) >> 4;
        w[4] += Bits(w[7], 9, 12) >> 9;
        w[3] += Bits(w[7], 13, 17) >> 13;
        w[2] += Bits(w[7], 18, 21) >> 18;
        w[1] += Bits(w[7], 22, 26) >> 22;
        w[0] += Bits(w[7], 27, 31) >> 27;
        break;
    default:
        break;
    }
}

TBytes THaval::GetResult()
{
    FoldDigest();
    TBytes result(GetHashSize() / 4 * 4);
    CopyLittleEndian32(State, 0, result.Data(), 0, result.Length());
    return result;
}

THaval5::THaval5(int32_t hashSize) : THaval(5, hashSize) {}

void THaval5::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t w[32];
    for (int32_t i = 0; i < 32; ++i)
        w[i] = ReadUInt32LE(data, index + 4 * i);
    uint32_t t[8];
    std::copy(std::begin(State), std::end(State), t);
    RunPass<0>(t, w);
    RunPass<1>(t, w);
    RunPass<2>(t, w);
    RunPass<3>(t, w);
    RunPass<4>(t, w);
    for (int32_t i = 0; i < 8; ++i)
        State[i] += t[i];
    WipeMemory(w, sizeof w);
}

THaval_5_128::THaval_5_128() : THaval5(16) {}
Ref<IHash> THaval_5_128::Clone() { return CloneAs<THaval_5_128>(); }

THaval_5_160::THaval_5_160() : THaval5(20) {}
Ref<IHash> THaval_5_160::Clone() { return CloneAs<THaval_5_160>(); }

THaval_5_192::THaval_5_192() : THaval5(24) {}
Ref<IHash> THaval_5_192::Clone() { return CloneAs<THaval_5_192>(); }

THaval_5_224::THaval_5_224() : THaval5(28) {}
Ref<IHash> THaval_5_224::Clone() { return CloneAs<THaval_5_224>(); }

THaval_5_256::THaval_5_256() : THaval5(32) {}
Ref<IHash> THaval_5_256::Clone() { return CloneAs<THaval_5_256>(); }
