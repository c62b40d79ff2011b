// The round of RadioGatun (Bertoni, Daemen, Peeters, Van Assche, 2006) on
// either word width: a mill of 19 words and a belt of 13 rows of 3 words.
#pragma once

#include "platform/DynArray.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace radiogatun {

inline constexpr int32_t kMillWords = 19;
inline constexpr int32_t kBeltRows = 13;
inline constexpr int32_t kBeltWidth = 3;

// One belt-mill round. The belt turns by moving its rows, not their words.
template <typename Word>
void BeltMill(Word* a, TDynArray<TDynArray<Word>>& belt)
{
    constexpr int32_t w = std::numeric_limits<Word>::digits;
    TDynArray<Word> q = belt[kBeltRows - 1];
    for (int32_t row = kBeltRows - 1; row > 0; --row)
        belt[row] = belt[row - 1];
    belt[0] = q;

    for (int32_t i = 0; i < 12; ++i)
        belt[i + 1][i % kBeltWidth] ^= a[i + 1];

    Word g[kMillWords];
    for (int32_t i = 0; i < kMillWords; ++i)
        g[i] = a[i] ^ (a[(i + 1) % kMillWords] | ~a[(i + 2) % kMillWords]);
    Word p[kMillWords];
    for (int32_t i = 0; i < kMillWords; ++i)
        p[i] = std::rotr(g[(7 * i) % kMillWords], (i * (i + 1) / 2) % w);
    for (int32_t i = 0; i < kMillWords; ++i)
        a[i] = p[i] ^ p[(i + 1) % kMillWords] ^ p[(i + 4) % kMillWords];
    a[0] ^= 1;

    for (int32_t i = 0; i < kBeltWidth; ++i)
        a[13 + i] ^= q[i];
}

// Injects one block of three words into the mill and the first belt row.
template <typename Word>
void Inject(Word* a, TDynArray<TDynArray<Word>>& belt, const Word* block)
{
    for (int32_t i = 0; i < kBeltWidth; ++i) {
        a[16 + i] ^= block[i];
        belt[0][i] ^= block[i];
    }
}

template <typename Word>
TDynArray<TDynArray<Word>> NewBelt()
{
    TDynArray<TDynArray<Word>> belt(kBeltRows);
    for (auto& row : belt)
        row = TDynArray<Word>(kBeltWidth);
    return belt;
}

} // namespace radiogatun
