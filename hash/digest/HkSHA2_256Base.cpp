#include "hash/digest/HkSHA2_256Base.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/digest/HkSHA0.h"

#include <algorithm>
#include <bit>

namespace HkSHA2_256Compress {

const uint32_t K[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2,
};

} // namespace HkSHA2_256Compress

namespace {

// The rotations nested, ((x >>> 9 ^ x) >>> 11 ^ x) >>> 2 for Σ0: where an
// instruction overwrites its operand, that takes one copy of x, not three.
inline uint32_t Sigma0(uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 9) ^ x, 11) ^ x, 2); }
inline uint32_t Sigma1(uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 14) ^ x, 5) ^ x, 6); }
inline uint32_t SmallSigma0(uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
inline uint32_t SmallSigma1(uint32_t x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
inline uint32_t Ch(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }

// One round; the caller's argument order rotates the working variables.
// Maj(a, b, c) is b ^ ((a ^ b) & (b ^ c)), and this round's a ^ b is the
// next round's b ^ c, so `bc` carries it from round to round.
inline void Round(uint32_t a, uint32_t b, uint32_t& bc, uint32_t& d, uint32_t e, uint32_t f, uint32_t g, uint32_t& h,
                  uint32_t kw)
{
    const uint32_t t1 = h + Sigma1(e) + Ch(e, f, g) + kw;
    d += t1;
    const uint32_t ab = a ^ b;
    h = t1 + Sigma0(a) + (b ^ (ab & bc));
    bc = ab;
}

// The schedule word of round t in a ring of the last sixteen: computed in
// the round that needs it, it stays in registers or close by, where a
// schedule of all sixty-four words made first costs loads and stores.
inline uint32_t ScheduleWord(uint32_t (&w)[16], int32_t t)
{
    if (t < 16)
        return w[t];
    const uint32_t word = SmallSigma1(w[(t - 2) & 15]) + w[(t - 7) & 15] + SmallSigma0(w[(t - 15) & 15]) + w[t & 15];
    w[t & 15] = word;
    return word;
}

// One block into the state, with the schedule in the caller's ring `w`.
[[gnu::always_inline]] inline void CompressBlock(uint32_t* state, const uint8_t* block, uint32_t (&w)[16])
{
    // The constants are read from the table, not folded in as immediates
    // that take an instruction of their own in every round.
    const uint32_t* K = HkSHA2_256Compress::K;
    __asm__("" : "+r"(K));
    for (int32_t t = 0; t < 16; ++t)
        w[t] = ReadUInt32BE(block, 4 * t);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint32_t bc = b ^ c;
#pragma GCC unroll 8
    for (int32_t t = 0; t < 64; t += 8) {
        Round(a, b, bc, d, e, f, g, h, K[t] + ScheduleWord(w, t));
        Round(h, a, bc, c, d, e, f, g, K[t + 1] + ScheduleWord(w, t + 1));
        Round(g, h, bc, b, c, d, e, f, K[t + 2] + ScheduleWord(w, t + 2));
        Round(f, g, bc, a, b, c, d, e, K[t + 3] + ScheduleWord(w, t + 3));
        Round(e, f, bc, h, a, b, c, d, K[t + 4] + ScheduleWord(w, t + 4));
        Round(d, e, bc, g, h, a, b, c, K[t + 5] + ScheduleWord(w, t + 5));
        Round(c, d, bc, f, g, h, a, b, K[t + 6] + ScheduleWord(w, t + 6));
        Round(b, c, bc, e, f, g, h, a, K[t + 7] + ScheduleWord(w, t + 7));
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

// The schedule is cleared once per call, not after every block.
void CompressPortable(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    uint32_t w[16];
    for (int32_t i = 0; i < count; ++i)
        CompressBlock(state, blocks + 64 * i, w);
    WipeMemory(w, sizeof w);
}

} // namespace

TSHA2_256Base::TSHA2_256Base(int32_t hashSize) : TBlockHash(hashSize, 64), State(8) {}

void TSHA2_256Base::CopySHA2StateTo(TSHA2_256Base& clone) const
{
    clone.State = State.Copy();
    CopyBlockStateTo(clone);
}

void TSHA2_256Base::Start(const uint32_t (&initial)[8])
{
    std::copy(initial, initial + 8, State.Data());
    TBlockHash::Initialize();
}

TBytes TSHA2_256Base::StateBytes(int32_t words)
{
    TBytes result(4 * words);
    CopyBigEndian32(State.Data(), 0, result.Data(), 0, result.Length());
    return result;
}

void TSHA2_256Base::Finish() { PadWithBitLength(0x80, TLengthOrder::BigEndian); }

void TSHA2_256Base::TransformBlock(const uint8_t* data, int32_t, int32_t index) { Compress(data + index, 1); }

void TSHA2_256Base::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    Compress(data + index, count);
}

void TSHA2_256Base::Compress(const uint8_t* blocks, int32_t count)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HkCpuFeatures::Has(HkCpuFeatures::SHA | HkCpuFeatures::SSE41)) {
        HkSHA2_256Compress::CompressShaNi(State.Data(), blocks, count);
        return;
    }
#endif
#if defined(__x86_64__)
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2)) {
        HkSHA2_256Compress::CompressAvx2(State.Data(), blocks, count);
        return;
    }
#endif
    CompressPortable(State.Data(), blocks, count);
}
