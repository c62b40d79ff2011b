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

// The paths, fastest first.
constexpr HkCpuFeatures::TPath<hkpanama::RunFunction> kPaths[] = {
    {"avx512", HkCpuFeatures::AVX512, hkpanama::RunAvx512},
    {"avx2", HkCpuFeatures::AVX2, hkpanama::RunAvx2},
    {"portable", 0, hkpanama::RunPortable},
};
} // namespace

TPanama::TPanama() : TBlockHash(32, 32), State(kStateWords), Theta(kStateWords), Stages(kStages)
{
    for (auto& stage : Stages)
        stage = THashKitUInt32Array(kStageWords);
}

std::string TPanama::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Name; }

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

// Pi takes word j of gamma to word 5j mod 17 (5 * 7 = 1 mod 17, so p[k] =
// g[7k mod 17]) and rotates word k left by k(k + 1)/2 mod 32.
constexpr int32_t PiPosition(int32_t j) { return 5 * j % kStateWords; }
constexpr int32_t PiRotation(int32_t k) { return k * (k + 1) / 2 % 32; }

// Makes the compiler store `words` here and read them back from memory
// afterwards. Carried in registers, the 17 words of gamma's input and of
// theta's input, each read three times, left too few registers and cost
// more spills than reading the words from memory where they are needed.
template <class T>
[[gnu::always_inline]] inline void KeepInMemory(T& words)
{
    asm("" : "+m"(words));
}

// `count` steps: pushes of the blocks at `blocks` when `Push`, pulls otherwise.
template <bool Push>
[[gnu::always_inline]] inline void RunSteps(hkpanama::TRun& run, const uint8_t* blocks, int32_t count)
{
    uint32_t a[kStateWords];
    uint32_t p[kStateWords];
    std::copy_n(run.State, kStateWords, a);
    int32_t tap = run.Tap;
    for (int32_t n = 0; n < count; ++n) {
        KeepInMemory(a);
        tap = (tap - 1) & (kStages - 1);
        uint32_t* first = run.Stages[tap];
        uint32_t* feedback = run.Stages[(tap + 25) & (kStages - 1)];
        const uint32_t* ahead = run.Stages[(tap + 17) & (kStages - 1)];
        const uint8_t* block = blocks + (Push ? 32 * n : 0);
        const uint32_t* pullSource = run.Stages[(tap + 5) & (kStages - 1)];

        // Gamma g[j] = a[j] ^ (a[j + 1] | ~a[j + 2]), then pi.
#pragma GCC unroll 17
        for (int32_t j = 0; j < kStateWords; ++j) {
            const uint32_t g = a[j] ^ (a[(j + 1) % kStateWords] | ~a[(j + 2) % kStateWords]);
            p[PiPosition(j)] = std::rotl(g, PiRotation(PiPosition(j)));
        }
        KeepInMemory(p);

        // The buffer: a push takes the message words, a pull words 1 to 8
        // of the state before the step.
#pragma GCC unroll 8
        for (int32_t j = 0; j < kStageWords; ++j)
            feedback[j] ^= first[(j + 2) % kStageWords];
#pragma GCC unroll 8
        for (int32_t j = 0; j < kStageWords; ++j)
            first[j] ^= Push ? ReadUInt32LE(block, 4 * j) : a[1 + j];

        // Theta out[i] = p[i] ^ p[i + 1] ^ p[i + 4], and the new state: a
        // push takes the message words into words 1 to 8, a pull the stage
        // n + 5.
        a[0] = p[0] ^ p[1] ^ p[4] ^ 1;
#pragma GCC unroll 8
        for (int32_t j = 0; j < kStageWords; ++j) {
            a[1 + j] = p[1 + j] ^ p[2 + j] ^ p[5 + j] ^ (Push ? ReadUInt32LE(block, 4 * j) : pullSource[j]);
            a[9 + j] = p[9 + j] ^ p[(10 + j) % kStateWords] ^ p[(13 + j) % kStateWords] ^ ahead[j];
        }
    }
    std::copy_n(a, kStateWords, run.State);
    if (Push && count > 0) {
        for (int32_t i = 0; i < kStateWords; ++i)
            run.Theta[i] = p[i] ^ p[(i + 1) % kStateWords] ^ p[(i + 4) % kStateWords];
    }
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
    HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Run(run, blocks, count);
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
