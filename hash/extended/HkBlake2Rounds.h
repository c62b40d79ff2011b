// The pieces of the compression paths, for their source files only.
#pragma once

#include "hash/extended/HkBlake2Compress.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace hkblake2 {

// Internal linkage on purpose, and no inline function of another header: the
// instruction-set files build these with their flags, and such an
// out-of-line copy must never be the one the linker keeps for the portable
// path.
namespace {

// The two-word counter t of RFC 7693, low word first.
template <class Word>
inline void AddToCounter(Word* counter, Word increment)
{
    counter[0] += increment;
    if (counter[0] < increment)
        ++counter[1];
}

template <int N, class Word>
inline Word Rotr(Word x)
{
    return static_cast<Word>((x >> N) | (x << (8 * sizeof(Word) - N)));
}

template <class Word, int R1, int R2, int R3, int R4>
inline void G(Word& a, Word& b, Word& c, Word& d, Word x, Word y)
{
    a = a + b + x;
    d = Rotr<R1>(d ^ a);
    c = c + d;
    b = Rotr<R2>(b ^ c);
    a = a + b + y;
    d = Rotr<R3>(d ^ a);
    c = c + d;
    b = Rotr<R4>(b ^ c);
}

template <class Word, int R1, int R2, int R3, int R4, int Row>
inline void Round(Word* v, const Word* m)
{
    constexpr const uint8_t* s = Sigma[Row];
    G<Word, R1, R2, R3, R4>(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);
    G<Word, R1, R2, R3, R4>(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);
    G<Word, R1, R2, R3, R4>(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);
    G<Word, R1, R2, R3, R4>(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);
    G<Word, R1, R2, R3, R4>(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);
    G<Word, R1, R2, R3, R4>(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);
    G<Word, R1, R2, R3, R4>(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);
    G<Word, R1, R2, R3, R4>(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);
}

// The rounds, always written into F itself so that the state stays in
// registers: left to itself, GCC kept them in a function of their own once
// BLAKE2s's F had a second caller, and BLAKE2s lost a third of its speed.
template <class Word, int R1, int R2, int R3, int R4, int... R>
[[gnu::always_inline]] inline void AllRounds(Word* v, const Word* m, std::integer_sequence<int, R...>)
{
    (Round<Word, R1, R2, R3, R4, R % 10>(v, m), ...);
}

template <class Word>
inline Word ReadWordLE(const uint8_t* data, int32_t index)
{
    Word word;
    std::memcpy(&word, data + index, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof(Word) == 8)
            word = __builtin_bswap64(word);
        else
            word = __builtin_bswap32(word);
    }
    return word;
}

// F in plain C++, words in locals: the path every processor can take.
template <class Word, int Rounds, int R1, int R2, int R3, int R4>
void CompressPortable(const Word* iv, Word* state, Word* counter, const Word* flags, const uint8_t* data,
                      int32_t blocks, Word increment)
{
    Word m[16];
    for (; blocks > 0; --blocks, data += sizeof m) {
        AddToCounter(counter, increment);
        for (int32_t i = 0; i < 16; ++i)
            m[i] = ReadWordLE<Word>(data, i * static_cast<int32_t>(sizeof(Word)));
        Word v[16];
        for (int32_t i = 0; i < 8; ++i) {
            v[i] = state[i];
            v[i + 8] = iv[i];
        }
        v[12] ^= counter[0];
        v[13] ^= counter[1];
        v[14] ^= flags[0];
        v[15] ^= flags[1];
        AllRounds<Word, R1, R2, R3, R4>(v, m, std::make_integer_sequence<int, Rounds>{});
        for (int32_t i = 0; i < 8; ++i)
            state[i] ^= v[i] ^ v[i + 8];
    }
    // The message words are wiped; the empty asm keeps the stores.
    std::memset(m, 0, sizeof m);
    __asm__ __volatile__("" : : "r"(m) : "memory");
}

inline void CompressBlake2BPortable(uint64_t* state, uint64_t* counter, const uint64_t* flags, const uint8_t* data,
                                    int32_t blocks, uint64_t increment)
{
    CompressPortable<uint64_t, 12, 32, 24, 16, 63>(Blake2BIV, state, counter, flags, data, blocks, increment);
}

} // namespace

} // namespace hkblake2
