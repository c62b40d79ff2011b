// The compression function F of RFC 7693 for BLAKE2b and BLAKE2s: its
// constants and its paths, portable (HkBlake2B.cpp, HkBlake2S.cpp) and for
// one instruction set (HkBlake2B_avx2.cpp).
#pragma once

#include <cstdint>

namespace hkblake2 {

// The message schedule; round r uses row r mod 10.
inline constexpr uint8_t Sigma[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

inline constexpr uint64_t Blake2BIV[8] = {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B,
                                          0xA54FF53A5F1D36F1, 0x510E527FADE682D1, 0x9B05688C2B3E6C1F,
                                          0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179};
inline constexpr uint32_t Blake2SIV[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                          0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// Compresses `blocks` consecutive blocks at `data` into the eight words of
// `state`, adding `increment` to the two-word byte counter before each block.
// `flags` are the last-block and the last-node flag; callers pass several
// blocks only while both are zero.
template <class Word>
using CompressFunction = void (*)(Word* state, Word* counter, const Word* flags, const uint8_t* data, int32_t blocks,
                                  Word increment);

void Blake2BCompressPortable(uint64_t* state, uint64_t* counter, const uint64_t* flags, const uint8_t* data,
                             int32_t blocks, uint64_t increment);
void Blake2BCompressAvx2(uint64_t* state, uint64_t* counter, const uint64_t* flags, const uint8_t* data, int32_t blocks,
                         uint64_t increment);
void Blake2SCompressPortable(uint32_t* state, uint32_t* counter, const uint32_t* flags, const uint8_t* data,
                             int32_t blocks, uint32_t increment);

} // namespace hkblake2
