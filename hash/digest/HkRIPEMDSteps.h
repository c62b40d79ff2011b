// The step machinery shared by the four RIPEMD compression functions: two
// parallel lines, each with its own word order, rotations, constants and
// order of Boolean functions. The 4-word lines (RIPEMD-128/256) use the first
// four rounds of the 5-word lines (RIPEMD-160/320).
//
// Every step is expanded at compile time: the working words of a line live in
// a small array indexed only by constants, which the compiler keeps in
// registers, so the code is the step-by-step function without a loop.
#pragma once

#include "hash/core/HkConverters.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace hkripemdsteps {

// clang-format off
inline constexpr uint8_t LeftWord[80] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15, //
    7, 4, 13, 1,  10, 6,  15, 3,  12, 0, 9, 5,  2,  14, 11, 8,  //
    3, 10, 14, 4, 9,  15, 8,  1,  2, 7, 0,  6,  13, 11, 5,  12, //
    1, 9, 11, 10, 0,  8,  12, 4,  13, 3, 7, 15, 14, 5,  6,  2,  //
    4, 0, 5,  9,  7,  12, 2,  10, 14, 1, 3, 8,  11, 6,  15, 13};

inline constexpr uint8_t RightWord[80] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12, //
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,  //
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13, //
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14, //
    12, 15, 10, 4, 1, 5,  8,  7,  6,  2,  13, 14, 0,  3,  9,  11};

inline constexpr uint8_t LeftShift[80] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  //
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12, //
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,  //
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12, //
    9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};

inline constexpr uint8_t RightShift[80] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,  //
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11, //
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,  //
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8,  //
    8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};

inline constexpr uint32_t LeftConstant[5] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
// The right line's constants of the 5-round and of the 4-round functions.
inline constexpr uint32_t RightConstant5[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0x00000000};
inline constexpr uint32_t RightConstant4[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

// The Boolean functions f1 .. f5 of the paper, as Function<0> .. Function<4>.
template <int N>
[[gnu::always_inline]] inline uint32_t Function(uint32_t x, uint32_t y, uint32_t z)
{
    if constexpr (N == 0)
        return x ^ y ^ z;
    else if constexpr (N == 1)
        return z ^ (x & (y ^ z));
    else if constexpr (N == 2)
        return (x | ~y) ^ z;
    else if constexpr (N == 3)
        return y ^ (z & (x ^ y));
    else
        return x ^ (y | ~z);
}

// The working words of one line. Instead of moving every word at each step,
// the step writes its new word over A and the roles move one place down, so
// in step s word A is v[(-s) mod Width], B the next one, and so on.
template <int Width>
struct Line {
    uint32_t v[Width];
};
// clang-format on

template <int Width, int Step>
inline constexpr int RoleOf(int role)
{
    return ((role - Step) % Width + Width) % Width;
}

// One step of the left or right line. Width 5 adds E and rotates C by 10.
template <int Width, bool Right, int Step>
[[gnu::always_inline]] inline void DoStep(Line<Width>& line, const uint32_t* x)
{
    constexpr int round = Step / 16;
    constexpr int function = Right ? Width - 1 - round : round;
    constexpr uint32_t k = Right ? (Width == 5 ? RightConstant5[round] : RightConstant4[round]) : LeftConstant[round];
    constexpr int word = Right ? RightWord[Step] : LeftWord[Step];
    constexpr int shift = Right ? RightShift[Step] : LeftShift[Step];
    constexpr int ia = RoleOf<Width, Step>(0), ib = RoleOf<Width, Step>(1), ic = RoleOf<Width, Step>(2),
                  id = RoleOf<Width, Step>(3);
    uint32_t& a = line.v[ia];
    const uint32_t b = line.v[ib];
    uint32_t& c = line.v[ic];
    const uint32_t d = line.v[id];
    if constexpr (Width == 5) {
        const uint32_t e = line.v[RoleOf<Width, Step>(4)];
        a = std::rotl(a + Function<function>(b, c, d) + x[word] + k, shift) + e;
        c = std::rotl(c, 10);
    } else {
        a = std::rotl(a + Function<function>(b, c, d) + x[word] + k, shift);
    }
}

// The 16 steps of one round on both lines, interleaved so that the two
// independent chains fill the processor's pipelines.
template <int Width, int Round, size_t... I>
[[gnu::always_inline]] inline void DoRound(Line<Width>& left, Line<Width>& right, const uint32_t* x,
                                           std::index_sequence<I...>)
{
    ((DoStep<Width, false, Round * 16 + static_cast<int>(I)>(left, x),
      DoStep<Width, true, Round * 16 + static_cast<int>(I)>(right, x)),
     ...);
}

template <int Width, int Round>
[[gnu::always_inline]] inline void DoRound(Line<Width>& left, Line<Width>& right, const uint32_t* x)
{
    DoRound<Width, Round>(left, right, x, std::make_index_sequence<16>());
}

// Exchanges the words that play `role` (0 for A .. 4 for E) after Round
// between the two lines, as RIPEMD-256 and RIPEMD-320 do after every round.
template <int Width, int Round, int Role>
[[gnu::always_inline]] inline void Exchange(Line<Width>& left, Line<Width>& right)
{
    constexpr int slot = (RoleOf<Width, (Round + 1) * 16>(0) + Role) % Width;
    std::swap(left.v[slot], right.v[slot]);
}

// The 16 message words of the block at data[index], read little-endian.
[[gnu::always_inline]] inline void ReadBlock(uint32_t (&x)[16], const uint8_t* data, int32_t index)
{
    for (int32_t j = 0; j < 16; ++j)
        x[j] = ReadUInt32LE(data, index + 4 * j);
}

} // namespace hkripemdsteps
