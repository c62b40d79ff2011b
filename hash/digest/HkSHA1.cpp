#include "hash/digest/HkSHA1.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"

#include <bit>

namespace {

// The three functions of FIPS 180-4 section 4.1.1. Maj is written as a sum
// of two parts that never both have a bit set, which adds them
// independently into e.
inline uint32_t Ch(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t Parity(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }

// The schedule word of step t in a ring of the last sixteen, computed in
// the step that needs it.
inline uint32_t ScheduleWord(uint32_t (&w)[16], int32_t t)
{
    if (t < 16)
        return w[t];
    const uint32_t word = std::rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
    w[t & 15] = word;
    return word;
}

// One step; the caller's argument order rotates the working variables.
template <int32_t Stage>
inline void Step(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e, uint32_t (&w)[16], int32_t t)
{
    constexpr uint32_t K[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    e += std::rotl(a, 5) + K[Stage] + ScheduleWord(w, t);
    if constexpr (Stage == 0)
        e += Ch(b, c, d);
    else if constexpr (Stage == 2)
        e += (c & d) + (b & (c ^ d));
    else
        e += Parity(b, c, d);
    b = std::rotl(b, 30);
}

template <int32_t Stage>
inline void TwentySteps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t (&w)[16])
{
#pragma GCC unroll 4
    for (int32_t t = 20 * Stage; t < 20 * Stage + 20; t += 5) {
        Step<Stage>(a, b, c, d, e, w, t);
        Step<Stage>(e, a, b, c, d, w, t + 1);
        Step<Stage>(d, e, a, b, c, w, t + 2);
        Step<Stage>(c, d, e, a, b, w, t + 3);
        Step<Stage>(b, c, d, e, a, w, t + 4);
    }
}

// The portable compression of SHA-1 with the schedule in a ring: the same
// words as TSHA0's eighty-word schedule with TSHA1::Expand, without a
// virtual call and a schedule in memory per block. The ring is cleared once
// per call.
void CompressPortable(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    uint32_t w[16];
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t t = 0; t < 16; ++t)
            w[t] = ReadUInt32BE(blocks, 64 * i + 4 * t);
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        TwentySteps<0>(a, b, c, d, e, w);
        TwentySteps<1>(a, b, c, d, e, w);
        TwentySteps<2>(a, b, c, d, e, w);
        TwentySteps<3>(a, b, c, d, e, w);
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
    WipeMemory(w, sizeof w);
}

using CompressFunction = void (*)(uint32_t* state, const uint8_t* blocks, int32_t count);

// The paths, fastest first.
constexpr HkCpuFeatures::TPath<CompressFunction> kPaths[] = {
#if defined(__x86_64__) || defined(__i386__)
    {"shani", HkCpuFeatures::SHA | HkCpuFeatures::SSE41, HkSHA1ShaNi::Compress},
#endif
#if defined(__x86_64__)
    {"avx2", HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2, HkSHA1Avx2::Compress},
#endif
    {"portable", 0, CompressPortable},
};

} // namespace

Ref<IHash> TSHA1::Clone()
{
    auto clone = MakeRef<TSHA1>();
    CopySHA0StateTo(*clone);
    return FinishClone(clone);
}

std::string TSHA1::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Name; }

void TSHA1::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Run(State.Data(), data + index, 1);
}

void TSHA1::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Run(State.Data(), data + index, count);
}

void TSHA1::Expand(uint32_t* words)
{
#pragma GCC unroll 64
    for (int32_t t = 16; t < 80; ++t)
        words[t] = std::rotl(words[t - 3] ^ words[t - 8] ^ words[t - 14] ^ words[t - 16], 1);
}
