// The BLAKE3 compression function written once for any number of lanes: a
// lane type supplies 32-bit word vectors (or plain words) and their
// operations, and the rounds below run on them. Each instruction-set file
// instantiates it with its own lane type, so everything here stays in an
// unnamed namespace: no instantiation is shared between files built with
// different instruction sets. For the same reason the instruction-set files
// include nothing else of the library: an inline function compiled there
// could be picked by the linker for every caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Blake3 {
inline constexpr int32_t ChunkLength = 1024;
inline constexpr int32_t BlockLength = 64;
inline constexpr int32_t KeyLength = 32;
inline constexpr uint32_t ChunkStart = 1;
inline constexpr uint32_t ChunkEnd = 2;
inline constexpr uint32_t Parent = 4;
inline constexpr uint32_t Root = 8;
inline constexpr uint32_t KeyedHash = 16;
// The initial words of SHA-256 (FIPS 180-4).
inline constexpr uint32_t IV[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                   0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
} // namespace Blake3

// Many inputs of the same number of blocks, hashed at once: input i starts at
// Input + i * Blocks * 64. Chunks count up from Counter; parents all use 0.
struct TBlake3Inputs {
    const uint8_t* Input;
    int32_t Count; // at most the lane count of the path; the other lanes repeat input 0
    int32_t Blocks;
    const uint32_t* KeyWords;
    uint64_t Counter;
    uint32_t CounterStep; // 1 for chunks, 0 for parents
    uint32_t Flags; // on every block
    uint32_t StartFlags; // added on the first block
    uint32_t EndFlags; // added on the last block
    // When not empty: the 32 bytes where the last input's chaining value
    // before its last block goes, for a chunk state that keeps that block.
    // Its complete chaining value is written with the others all the same.
    uint8_t* HeldValue;
};

// Write the 32-byte chaining values of up to 4, 8 or 16 inputs to `out`.
void Blake3HashLanesSse41(const TBlake3Inputs& inputs, uint8_t* out);
void Blake3HashLanesAvx2(const TBlake3Inputs& inputs, uint8_t* out);
void Blake3HashLanesAvx512(const TBlake3Inputs& inputs, uint8_t* out);

namespace {

// Message word j of round r is word kSchedule[r][j] of the block: the
// message permutation applied r times, worked out at build time.
struct Blake3Schedule {
    uint8_t Words[7][16];
};

constexpr Blake3Schedule MakeBlake3Schedule()
{
    constexpr uint8_t permutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
    Blake3Schedule schedule{};
    for (int32_t j = 0; j < 16; ++j)
        schedule.Words[0][j] = static_cast<uint8_t>(j);
    for (int32_t r = 1; r < 7; ++r)
        for (int32_t j = 0; j < 16; ++j)
            schedule.Words[r][j] = schedule.Words[r - 1][permutation[j]];
    return schedule;
}

constexpr Blake3Schedule kBlake3Schedule = MakeBlake3Schedule();

// The value of x, hidden from the compiler's reordering of additions.
template <class V>
inline V Settled(V x)
{
    if constexpr (sizeof(V) == sizeof(uint32_t))
        __asm__("" : "+r"(x));
    else
        __asm__("" : "+v"(x));
    return x;
}

// Half a round: the four G functions of the column step (Diagonal false) or
// of the diagonal step, written operation by operation across the four, so
// that four independent operations always stand side by side. Written G by
// G instead, the compiler keeps that order and runs out of vector registers
// (a third more loads and stores on AVX2). Where sixteen registers must
// hold the state, L::Spill keeps one c word in memory from after its last
// use in a half step to its next one, where the reload waits on nothing;
// the compiler's own choice of spills put stores and reloads between an
// addition and the XOR that needs it.
//
// The message word joins a before b does: b is the last value of the step
// before to be ready, so only one addition waits for it. Left alone, the
// compiler adds b and the message word first, and two additions wait.
template <class L, class V, bool Diagonal>
inline void Blake3Step(V* v, const V* m, const uint8_t* words)
{
    constexpr int32_t shift = Diagonal ? 1 : 0;
    V* const a = v;
    const auto b = [v](int32_t g) -> V& { return v[4 + (g + shift) % 4]; };
    const auto c = [v](int32_t g) -> V& { return v[8 + (g + 2 * shift) % 4]; };
    const auto d = [v](int32_t g) -> V& { return v[12 + (g + 3 * shift) % 4]; };
#define HK_BLAKE3_EACH_G _Pragma("GCC unroll 4") for (int32_t g = 0; g < 4; ++g)
    HK_BLAKE3_EACH_G a[g] = L::Add(Settled(L::Add(a[g], m[words[2 * g]])), b(g));
    HK_BLAKE3_EACH_G d(g) = L::Rotr16(L::Xor(d(g), a[g]));
    HK_BLAKE3_EACH_G c(g) = L::Add(c(g), d(g));
    HK_BLAKE3_EACH_G b(g) = L::Xor(b(g), c(g));
    L::Spill(v[8]);
    HK_BLAKE3_EACH_G b(g) = L::Rotr12(b(g));
    HK_BLAKE3_EACH_G a[g] = L::Add(Settled(L::Add(a[g], m[words[2 * g + 1]])), b(g));
    HK_BLAKE3_EACH_G d(g) = L::Rotr8(L::Xor(d(g), a[g]));
    HK_BLAKE3_EACH_G c(g) = L::Add(c(g), d(g));
    HK_BLAKE3_EACH_G b(g) = L::Xor(b(g), c(g));
    L::Spill(v[8]);
    HK_BLAKE3_EACH_G b(g) = L::Rotr7(b(g));
#undef HK_BLAKE3_EACH_G
}

template <class L, class V, int R>
inline void Blake3Round(V* v, const V* m)
{
    constexpr const uint8_t* s = kBlake3Schedule.Words[R];
    Blake3Step<L, V, false>(v, m, s);
    Blake3Step<L, V, true>(v, m, s + 8);
}

// The seven rounds on the state v (chaining value, IV words 0 to 3, counter,
// block length, flags) with the message words m.
template <class L, class V>
inline void Blake3Rounds(V* v, const V* m)
{
    Blake3Round<L, V, 0>(v, m);
    Blake3Round<L, V, 1>(v, m);
    Blake3Round<L, V, 2>(v, m);
    Blake3Round<L, V, 3>(v, m);
    Blake3Round<L, V, 4>(v, m);
    Blake3Round<L, V, 5>(v, m);
    Blake3Round<L, V, 6>(v, m);
}

// Up to L::Count inputs at once: word i of every input's state in one
// vector. L supplies the vector type V, Set1, Add, Xor, the four rotations,
// Spill (see Blake3Step), LoadLanes (Count words from memory), StoreLanes,
// LoadMessage (block b of the input at each offset, transposed so that m[j]
// holds word j of each) and WriteValues (the first `count` lanes of
// 8 vectors written as 32 bytes per lane: the reverse transposition).
template <class L>
void Blake3HashLanes(const TBlake3Inputs& inputs, uint8_t* out)
{
    using V = typename L::V;
    constexpr int32_t count = L::Count;
    const size_t stride = static_cast<size_t>(inputs.Blocks) * Blake3::BlockLength;
    size_t offsets[count];
    for (int32_t i = 0; i < count; ++i)
        offsets[i] = i < inputs.Count ? static_cast<size_t>(i) * stride : 0;

    // Parents share one counter. Chunk counters are written word by word
    // and read as one vector, which waits for the stores: once per call,
    // too much for a call of one block.
    V low = L::Set1(static_cast<uint32_t>(inputs.Counter)), high = L::Set1(static_cast<uint32_t>(inputs.Counter >> 32));
    if (inputs.CounterStep != 0) {
        uint32_t counterLow[count], counterHigh[count];
        for (int32_t i = 0; i < count; ++i) {
            const uint64_t counter = inputs.Counter + static_cast<uint64_t>(i) * inputs.CounterStep;
            counterLow[i] = static_cast<uint32_t>(counter);
            counterHigh[i] = static_cast<uint32_t>(counter >> 32);
        }
        low = L::LoadLanes(counterLow);
        high = L::LoadLanes(counterHigh);
    }

    uint32_t held[8][count];
    V h[8];
    for (int32_t i = 0; i < 8; ++i)
        h[i] = L::Set1(inputs.KeyWords[i]);
    // Where the lane type asks for it (L::LoadsAhead), the rounds read the
    // message words from memory, and the next block's words are loaded and
    // transposed while this block's rounds run: the registers hold the state
    // and the transposition's temporaries. Left alone, the compiler keeps
    // message words in registers and spills state words instead, or waits
    // for the transposition before each block. With 32 registers the state
    // and the message fit, and the transposition at the start of a block
    // overlaps the end of the block before by itself.
    V ahead[2][16];
    if constexpr (L::LoadsAhead)
        L::LoadMessage(inputs.Input, offsets, ahead[0]);
    for (int32_t b = 0; b < inputs.Blocks; ++b) {
        const uint8_t* const block = inputs.Input + static_cast<size_t>(b) * Blake3::BlockLength;
        if constexpr (L::LoadsAhead) {
            if (b + 1 < inputs.Blocks)
                L::LoadMessage(block + Blake3::BlockLength, offsets, ahead[(b + 1) & 1]);
            __asm__("" : : "r"(ahead) : "memory");
        }
        if (b == inputs.Blocks - 1 && inputs.HeldValue)
            for (int32_t i = 0; i < 8; ++i)
                L::StoreLanes(held[i], h[i]);
        uint32_t flags = inputs.Flags;
        if (b == 0)
            flags |= inputs.StartFlags;
        if (b == inputs.Blocks - 1)
            flags |= inputs.EndFlags;
        V v[16] = {h[0],
                   h[1],
                   h[2],
                   h[3],
                   h[4],
                   h[5],
                   h[6],
                   h[7],
                   L::Set1(Blake3::IV[0]),
                   L::Set1(Blake3::IV[1]),
                   L::Set1(Blake3::IV[2]),
                   L::Set1(Blake3::IV[3]),
                   low,
                   high,
                   L::Set1(Blake3::BlockLength),
                   L::Set1(flags)};
        if constexpr (L::LoadsAhead) {
            Blake3Rounds<L>(v, ahead[b & 1]);
        } else {
            V m[16];
            L::LoadMessage(block, offsets, m);
            Blake3Rounds<L>(v, m);
        }
        for (int32_t i = 0; i < 8; ++i)
            h[i] = L::Xor(v[i], v[i + 8]);
    }

    // Back to one chaining value per input (x86 is little-endian).
    L::WriteValues(h, inputs.Count, out);
    if (inputs.HeldValue) {
        V heldVectors[8];
        for (int32_t i = 0; i < 8; ++i)
            heldVectors[i] = L::LoadLanes(held[i]);
        uint8_t values[32 * count];
        L::WriteValues(heldVectors, inputs.Count, values);
        std::memcpy(inputs.HeldValue, values + 32 * (inputs.Count - 1), 32);
    }
}

} // namespace
