#include "hash/digest/HkHAS160.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"

#include <bit>
#include <utility>

namespace {

// The left rotation of A for step j of every round, and its complement.
constexpr int32_t Rotation[20] = {5, 11, 7, 15, 6, 13, 8, 14, 7, 12, 9, 11, 8, 15, 6, 12, 9, 14, 5, 13};
constexpr int32_t Complement[20] = {27, 21, 25, 17, 26, 19, 24, 18, 25, 20, 23, 21, 24, 17, 26, 20, 23, 18, 27, 19};

// The word each step adds: 0 .. 15 the block, 16 .. 19 the derived words.
constexpr int32_t WordIndex[80] = {18, 0,  1, 2,  3,  19, 4,  5,  6, 7,  16, 8,  9,  10, 11, 17, 12, 13, 14, 15, //
                                   18, 3,  6, 9,  12, 19, 15, 2,  5, 8,  16, 11, 14, 1,  4,  17, 7,  10, 13, 0, //
                                   18, 12, 5, 14, 7,  19, 0,  9,  2, 11, 16, 4,  13, 6,  15, 17, 8,  1,  10, 3, //
                                   18, 7,  2, 13, 8,  19, 3,  14, 9, 4,  16, 15, 10, 5,  0,  17, 11, 6,  1,  12};

constexpr uint32_t RoundConstant[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
constexpr int32_t RotationOfB[4] = {10, 17, 25, 30};

template <int Round>
[[gnu::always_inline]] inline uint32_t Function(uint32_t x, uint32_t y, uint32_t z)
{
    if constexpr (Round == 0)
        return z ^ (x & (y ^ z));
    else if constexpr (Round == 2)
        return y ^ (x | ~z);
    else
        return x ^ y ^ z;
}

// Before each round, the derived word 16 + g is the xor of the four block
// words that the round adds right after word 18 + g (g = 0, 1) or right after
// word 16 + (g - 2) (g = 2, 3): the groups of four in the round's order.
template <int Round>
[[gnu::always_inline]] inline void DeriveWords(uint32_t (&x)[20])
{
    constexpr int32_t base = Round * 20;
    constexpr int32_t groupStart[4] = {1, 6, 11, 16};
    for (int32_t g = 0; g < 4; ++g) {
        const int32_t at = base + groupStart[g];
        x[16 + g] = x[WordIndex[at]] ^ x[WordIndex[at + 1]] ^ x[WordIndex[at + 2]] ^ x[WordIndex[at + 3]];
    }
}

// The 20 steps of one round. As in the RIPEMD functions, the step writes its
// new word over E and the roles move, so no word is copied.
template <int Round, size_t... J>
[[gnu::always_inline]] inline void DoRound(uint32_t (&v)[5], const uint32_t (&x)[20], std::index_sequence<J...>)
{
    auto step = [&]<int j>() {
        constexpr int32_t a = (5 - j % 5) % 5;
        constexpr int32_t b = (a + 1) % 5, c = (a + 2) % 5, d = (a + 3) % 5, e = (a + 4) % 5;
        // A, the word computed last, enters last; B, rotated in the step
        // before, next to last.
        v[e] = (v[e] + x[WordIndex[Round * 20 + j]] + RoundConstant[Round] + Function<Round>(v[b], v[c], v[d])) +
               ((v[a] << Rotation[j]) | (v[a] >> Complement[j]));
        v[b] = std::rotl(v[b], RotationOfB[Round]);
    };
    (step.template operator()<static_cast<int>(J)>(), ...);
}

template <int Round>
[[gnu::always_inline]] inline void DoRound(uint32_t (&v)[5], uint32_t (&x)[20])
{
    DeriveWords<Round>(x);
    DoRound<Round>(v, x, std::make_index_sequence<20>());
}

// Compresses `count` consecutive blocks into the five state words.
void Compress(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    uint32_t x[20];
    for (; count > 0; --count, blocks += 64) {
        for (int32_t j = 0; j < 16; ++j)
            x[j] = ReadUInt32LE(blocks, 4 * j);
        uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};

        DoRound<0>(v, x);
        DoRound<1>(v, x);
        DoRound<2>(v, x);
        DoRound<3>(v, x);

        // 80 steps move the roles a whole number of times round: v is A .. E again.
        for (int32_t i = 0; i < 5; ++i)
            state[i] += v[i];
    }
    WipeMemory(x, sizeof x);
}

} // namespace

THAS160::THAS160() : TBlockHash(20, 64), State(5) {}

void THAS160::Initialize()
{
    // The initial value of SHA-1.
    State[0] = 0x67452301;
    State[1] = 0xEFCDAB89;
    State[2] = 0x98BADCFE;
    State[3] = 0x10325476;
    State[4] = 0xC3D2E1F0;
    TBlockHash::Initialize();
}

Ref<IHash> THAS160::Clone()
{
    auto clone = MakeRef<THAS160>();
    clone->State = State.Copy();
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

// MD padding with the bit count least significant byte first.
void THAS160::Finish() { PadWithBitLength(0x80, TLengthOrder::LittleEndian); }

void THAS160::TransformBlock(const uint8_t* data, int32_t, int32_t index) { Compress(State.Data(), data + index, 1); }

void THAS160::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    Compress(State.Data(), data + index, count);
}

TBytes THAS160::GetResult()
{
    TBytes result(20);
    CopyLittleEndian32(State.Data(), 0, result.Data(), 0, 20);
    return result;
}
