// CRC by folding with carry-less multiplication (PCLMULQDQ), 16 bytes per
// lane and step.
//
// Reflected CRCs read the message with the first bit as the highest power
// of x, so a 16-byte block loaded little-endian holds x^127 in bit 0 and x^0
// in bit 127; its low half H and high half L stand for H x^64 + L. A block
// that stands d bits before a later one adds H x^(d+64) + L x^d to it, and
// modulo P each power becomes a constant of at most 64 bits: the block
// shrinks into the later one with two multiplications. The register enters
// by adding it to the first bytes; what remains at the end is one block,
// whose CRC from a zero register the tables give.
#include "hash/checksum/HkCrcKeys.h"
#include "hash/checksum/HkCrcPaths.h"

#include <immintrin.h>

namespace crcpaths {

namespace {

__m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

__m128i KeyRegister(Keys keys)
{
    return _mm_set_epi64x(static_cast<int64_t>(keys.high), static_cast<int64_t>(keys.low));
}

__m128i Fold(__m128i block, __m128i keys)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(block, keys, 0x00), _mm_clmulepi64_si128(block, keys, 0x11));
}

// Folds `blocks` (at least one) whole 16-byte blocks, the register added to
// the first, into one block congruent to them all.
template <size_t Lanes, class Word, Word Polynomial>
__m128i FoldBlocks(__m128i crc, const uint8_t* p, size_t blocks)
{
    constexpr Keys byLanes = KeysFor<Word, Polynomial>(128 * Lanes);
    constexpr Keys byBlock = KeysFor<Word, Polynomial>(128);
    const __m128i nextBlock = KeyRegister(byBlock);
    __m128i block;
    if (blocks >= 2 * Lanes) {
        // Independent lanes keep several multiplications in flight.
        const __m128i nextStep = KeyRegister(byLanes);
        __m128i lane[Lanes];
        for (size_t i = 0; i < Lanes; ++i)
            lane[i] = Load(p + 16 * i);
        lane[0] = _mm_xor_si128(lane[0], crc);
        for (p += 16 * Lanes, blocks -= Lanes; blocks >= Lanes; p += 16 * Lanes, blocks -= Lanes)
            for (size_t i = 0; i < Lanes; ++i)
                lane[i] = _mm_xor_si128(Fold(lane[i], nextStep), Load(p + 16 * i));
        block = lane[0];
        for (size_t i = 1; i < Lanes; ++i)
            block = _mm_xor_si128(Fold(block, nextBlock), lane[i]);
    } else {
        block = _mm_xor_si128(Load(p), crc);
        p += 16;
        --blocks;
    }
    for (; blocks > 0; p += 16, --blocks)
        block = _mm_xor_si128(Fold(block, nextBlock), Load(p));
    return block;
}

template <size_t Lanes, class Word, Word Polynomial, Word (*Table)(Word, const uint8_t*, size_t)>
Word Folding(__m128i crc, const uint8_t* p, size_t length)
{
    alignas(16) uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), FoldBlocks<Lanes, Word, Polynomial>(crc, p, length / 16));
    const size_t whole = length & ~size_t{15};
    return Table(Table(0, last, 16), p + whole, length - whole);
}

} // namespace

template <size_t Lanes>
uint32_t Crc32Folding(uint32_t crc, const uint8_t* p, size_t length)
{
    return Folding<Lanes, uint32_t, Crc32Polynomial, Crc32Table>(_mm_cvtsi32_si128(static_cast<int32_t>(crc)), p,
                                                                 length);
}

template <size_t Lanes>
uint64_t Crc64Folding(uint64_t crc, const uint8_t* p, size_t length)
{
    return Folding<Lanes, uint64_t, Crc64Polynomial, Crc64Table>(_mm_set_epi64x(0, static_cast<int64_t>(crc)), p,
                                                                 length);
}

template uint32_t Crc32Folding<4>(uint32_t, const uint8_t*, size_t);
template uint64_t Crc64Folding<4>(uint64_t, const uint8_t*, size_t);
#if defined(__x86_64__)
template uint32_t Crc32Folding<8>(uint32_t, const uint8_t*, size_t);
template uint64_t Crc64Folding<8>(uint64_t, const uint8_t*, size_t);
#endif

} // namespace crcpaths
