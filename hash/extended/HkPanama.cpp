#include "hash/extended/HkPanama.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"

#include <algorithm>
#include <bit>

namespace {
constexpr int32_t kStateWords = 17;
constexpr int32_t kStages = 32;
constexpr int32_t kStageWords = 8;

hkpanama::RunFunction ChooseRun()
{
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX512))
        return hkpanama::RunAvx512;
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX2))
        return hkpanama::RunAvx2;
    return hkpanama::RunPortable;
}
} // namespace

TPanama::TPanama()
    : TBlockHash(32, 32), State(kStateWords), Theta(kStateWords), Stages(kStages),
      Run(ChooseRun())
{
    for (auto& stage : Stages)
        stage = THashKitUInt32Array(kStageWords);
}

void TPanama::Initialize()
{
    ZeroFillUInt32(State);
    ZeroFillUInt32(Theta);
    ZeroFillMatrixUInt32(Stages);
    Tap = 0;
    TBlockHash::Initialize();
}

Ref<IHash> TPanama::Clone()
{
    auto clone = MakeRef<TPanama>();
    clone->State = State.Copy();
    clone->Theta = Theta.Copy();
    clone->Stages = CloneMatrixUInt32(Stages);
    clone->Tap = Tap;
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

namespace {

// Gamma, pi and theta of the state `a` into `out`, written out: gamma
// g[i] = a[i] ^ (a[i+1] | ~a[i+2]); pi p[k] = g[7k mod 17] rotated left by
// k(k+1)/2 mod 32; theta out[i] = p[i] ^ p[i+1] ^ p[i+4] (indexes mod 17).
[[gnu::always_inline]] inline void GammaPiThetaOf(const uint32_t* a, uint32_t* out)
{
    const uint32_t g0 = a[0] ^ (a[1] | ~a[2]);
    const uint32_t g1 = a[1] ^ (a[2] | ~a[3]);
    const uint32_t g2 = a[2] ^ (a[3] | ~a[4]);
    const uint32_t g3 = a[3] ^ (a[4] | ~a[5]);
    const uint32_t g4 = a[4] ^ (a[5] | ~a[6]);
    const uint32_t g5 = a[5] ^ (a[6] | ~a[7]);
    const uint32_t g6 = a[6] ^ (a[7] | ~a[8]);
    const uint32_t g7 = a[7] ^ (a[8] | ~a[9]);
    const uint32_t g8 = a[8] ^ (a[9] | ~a[10]);
    const uint32_t g9 = a[9] ^ (a[10] | ~a[11]);
    const uint32_t g10 = a[10] ^ (a[11] | ~a[12]);
    const uint32_t g11 = a[11] ^ (a[12] | ~a[13]);
    const uint32_t g12 = a[12] ^ (a[13] | ~a[14]);
    const uint32_t g13 = a[13] ^ (a[14] | ~a[15]);
    const uint32_t g14 = a[14] ^ (a[15] | ~a[16]);
    const uint32_t g15 = a[15] ^ (a[16] | ~a[0]);
    const uint32_t g16 = a[16] ^ (a[0] | ~a[1]);
    const uint32_t p0 = g0;
    const uint32_t p1 = std::rotl(g7, 1);
    const uint32_t p2 = std::rotl(g14, 3);
    const uint32_t p3 = std::rotl(g4, 6);
    const uint32_t p4 = std::rotl(g11, 10);
    const uint32_t p5 = std::rotl(g1, 15);
    const uint32_t p6 = std::rotl(g8, 21);
    const uint32_t p7 = std::rotl(g15, 28);
    const uint32_t p8 = std::rotl(g5, 4);
    const uint32_t p9 = std::rotl(g12, 13);
    const uint32_t p10 = std::rotl(g2, 23);
    const uint32_t p11 = std::rotl(g9, 2);
    const uint32_t p12 = std::rotl(g16, 14);
    const uint32_t p13 = std::rotl(g6, 27);
    const uint32_t p14 = std::rotl(g13, 9);
    const uint32_t p15 = std::rotl(g3, 24);
    const uint32_t p16 = std::rotl(g10, 8);
    out[0] = p0 ^ p1 ^ p4;
    out[1] = p1 ^ p2 ^ p5;
    out[2] = p2 ^ p3 ^ p6;
    out[3] = p3 ^ p4 ^ p7;
    out[4] = p4 ^ p5 ^ p8;
    out[5] = p5 ^ p6 ^ p9;
    out[6] = p6 ^ p7 ^ p10;
    out[7] = p7 ^ p8 ^ p11;
    out[8] = p8 ^ p9 ^ p12;
    out[9] = p9 ^ p10 ^ p13;
    out[10] = p10 ^ p11 ^ p14;
    out[11] = p11 ^ p12 ^ p15;
    out[12] = p12 ^ p13 ^ p16;
    out[13] = p13 ^ p14 ^ p0;
    out[14] = p14 ^ p15 ^ p1;
    out[15] = p15 ^ p16 ^ p2;
    out[16] = p16 ^ p0 ^ p3;
}

// `count` steps with the state in locals: pushes of the blocks at `blocks`
// when `Push`, pulls otherwise.
template <bool Push>
[[gnu::always_inline]] inline void RunSteps(hkpanama::TRun& run, const uint8_t* blocks, int32_t count)
{
    uint32_t a[kStateWords];
    uint32_t out[kStateWords];
#pragma GCC unroll 17
    for (int32_t i = 0; i < kStateWords; ++i)
        a[i] = run.State[i];
    int32_t tap = run.Tap;
    for (int32_t n = 0; n < count; ++n) {
        tap = (tap - 1) & (kStages - 1);
        uint32_t* first = run.Stages[tap];
        uint32_t* feedback = run.Stages[(tap + 25) & (kStages - 1)];
        const uint32_t* ahead = run.Stages[(tap + 17) & (kStages - 1)];
        // A push takes the message words into buffer and state; a pull
        // takes words 1 to 8 of the state before the step into the buffer
        // and the stage n + 5 into the state.
        uint32_t toBuffer[kStageWords];
        uint32_t toState[kStageWords];
        if constexpr (Push) {
#pragma GCC unroll 8
            for (int32_t j = 0; j < kStageWords; ++j)
                toBuffer[j] = toState[j] = ReadUInt32LE(blocks, 32 * n + 4 * j);
        } else {
            const uint32_t* pullSource = run.Stages[(tap + 5) & (kStages - 1)];
#pragma GCC unroll 8
            for (int32_t j = 0; j < kStageWords; ++j) {
                toBuffer[j] = a[1 + j];
                toState[j] = pullSource[j];
            }
        }
        GammaPiThetaOf(a, out);
#pragma GCC unroll 8
        for (int32_t j = 0; j < kStageWords; ++j)
            feedback[j] ^= first[(j + 2) % kStageWords];
#pragma GCC unroll 8
        for (int32_t j = 0; j < kStageWords; ++j)
            first[j] ^= toBuffer[j];
        a[0] = out[0] ^ 1;
#pragma GCC unroll 8
        for (int32_t j = 0; j < kStageWords; ++j) {
            a[1 + j] = out[1 + j] ^ toState[j];
            a[9 + j] = out[9 + j] ^ ahead[j];
        }
    }
#pragma GCC unroll 17
    for (int32_t i = 0; i < kStateWords; ++i)
        run.State[i] = a[i];
    if (Push && count > 0)
        std::copy_n(out, kStateWords, run.Theta);
    run.Tap = tap;
}

} // namespace

void hkpanama::RunPortable(TRun& run, const uint8_t* blocks, int32_t count)
{
    if (blocks)
        RunSteps<true>(run, blocks, count);
    else
        RunSteps<false>(run, blocks, count);
}

void TPanama::RunSteps(const uint8_t* blocks, int32_t count)
{
    uint32_t* stages[kStages];
    for (int32_t i = 0; i < kStages; ++i)
        stages[i] = Stages[i].Data();
    hkpanama::TRun run{State.Data(), Theta.Data(), stages, Tap};
    Run(run, blocks, count);
    Tap = run.Tap;
}

void TPanama::TransformBlock(const uint8_t* data, int32_t, int32_t index) { RunSteps(data + index, 1); }

void TPanama::TransformBlocks(const uint8_t* data, int32_t index, int32_t count) { RunSteps(data + index, count); }

void TPanama::Finish()
{
    const int32_t padLength = 32 - static_cast<int32_t>(ProcessedBytes % 32);
    TBytes pad(padLength);
    pad[0] = 0x01;
    TransformBytes(pad, 0, padLength);
    RunSteps(nullptr, 32);
}

TBytes TPanama::GetResult()
{
    TBytes result(32);
    CopyLittleEndian32(State.Data() + 9, 0, result.Data(), 0, 32);
    return result;
}
