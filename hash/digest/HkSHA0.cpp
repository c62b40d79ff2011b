/*
 * SHA-0 compression: each 64-byte block's sixteen big-endian words are expanded to eighty by the
 * virtual Expand, run through four stages of twenty steps, and added into the five-word State.
 * Padding writes a big-endian bit count and the 20-byte result is State in big-endian order; TSHA1
 * reuses all of this and replaces only Expand.
 */
#include "hash/digest/HkSHA0.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"

#include <bit>

namespace {

inline uint32_t Ch(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t Parity(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
// Set where at least two of x, y, z are set: bits 1, 1, 0 give 1 and 1, 0, 0 give 0.
inline uint32_t Maj(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (z & (x | y)); }

// One step of FIPS 180-4 section 6.1.2; the caller's argument order rotates
// the working variables, so nothing is moved between steps.
template <uint32_t (*F)(uint32_t, uint32_t, uint32_t), uint32_t K>
inline void Step(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e, uint32_t w)
{
    e += std::rotl(a, 5) + F(b, c, d) + K + w;
    b = std::rotl(b, 30);
}

// Twenty steps with one function and constant, five at a time.
template <uint32_t (*F)(uint32_t, uint32_t, uint32_t), uint32_t K>
inline void TwentySteps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, const uint32_t* w)
{
#pragma GCC unroll 4
    // Each group of five calls shifts the roles back to a, b, c, d, e, so the group can simply
    // repeat four times.
    for (int32_t t = 0; t < 20; t += 5) {
        Step<F, K>(a, b, c, d, e, w[t]);
        Step<F, K>(e, a, b, c, d, w[t + 1]);
        Step<F, K>(d, e, a, b, c, w[t + 2]);
        Step<F, K>(c, d, e, a, b, w[t + 3]);
        Step<F, K>(b, c, d, e, a, w[t + 4]);
    }
}

} // namespace

TSHA0::TSHA0() : TBlockHash(20, 64), State(5) {}

void TSHA0::Initialize()
{
    State[0] = 0x67452301;
    State[1] = 0xEFCDAB89;
    State[2] = 0x98BADCFE;
    State[3] = 0x10325476;
    State[4] = 0xC3D2E1F0;
    TBlockHash::Initialize();
}

Ref<IHash> TSHA0::Clone()
{
    auto clone = MakeRef<TSHA0>();
    CopySHA0StateTo(*clone);
    return FinishClone(clone);
}

void TSHA0::CopySHA0StateTo(TSHA0& clone) const
{
    clone.State = State.Copy();
    CopyBlockStateTo(clone);
}

void TSHA0::Finish() { PadWithBitLength(0x80, TLengthOrder::BigEndian); }

void TSHA0::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t w[80];
    for (int32_t t = 0; t < 16; ++t)
        w[t] = ReadUInt32BE(data, index + 4 * t);
    // A virtual call, so a derived schedule takes effect in this same compression.
    Expand(w);

    uint32_t* state = State.Data();
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    TwentySteps<Ch, 0x5A827999>(a, b, c, d, e, w);
    TwentySteps<Parity, 0x6ED9EBA1>(a, b, c, d, e, w + 20);
    TwentySteps<Maj, 0x8F1BBCDC>(a, b, c, d, e, w + 40);
    TwentySteps<Parity, 0xCA62C1D6>(a, b, c, d, e, w + 60);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    WipeMemory(w, sizeof w);
}

void TSHA0::Expand(uint32_t* words)
{
#pragma GCC unroll 64
    // No rotation here, unlike SHA-1's Expand; w[16] = w[13] ^ w[8] ^ w[2] ^ w[0].
    for (int32_t t = 16; t < 80; ++t)
        words[t] = words[t - 3] ^ words[t - 8] ^ words[t - 14] ^ words[t - 16];
}

TBytes TSHA0::GetResult()
{
    TBytes result(20);
    CopyBigEndian32(State.Data(), 0, result.Data(), 0, 20);
    return result;
}
