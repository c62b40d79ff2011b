// CRC by folding with 512-bit carry-less multiplication (VPCLMULQDQ under
// AVX-512), 64 bytes per lane and step.
//
// A 512-bit lane holds four consecutive 16-byte blocks, and VPCLMULQDQ
// multiplies each 128-bit part on its own, so the folding of
// HkCrc_pclmul.cpp holds part by part: with the keys repeated in all four
// parts, one fold moves the four blocks on by the same distance. At the end
// the lanes fold into one register, its four blocks into its last one, and
// the last blocks and the tail go as in the 128-bit folding.
#include "hash/checksum/HkCrcKeys.h"
#include "hash/checksum/HkCrcPaths.h"

#include <immintrin.h>

namespace crcpaths {

namespace {

constexpr size_t kChunk = 64; // the bytes of one lane

__m512i Load(const uint8_t* p) { return _mm512_loadu_si512(p); }

__m128i LoadBlock(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

__m128i KeyBlock(Keys keys) { return _mm_set_epi64x(static_cast<int64_t>(keys.high), static_cast<int64_t>(keys.low)); }

// The keys in all four parts.
__m512i KeyLane(Keys keys)
{
    return _mm512_set4_epi64(static_cast<int64_t>(keys.high), static_cast<int64_t>(keys.low),
                             static_cast<int64_t>(keys.high), static_cast<int64_t>(keys.low));
}

// The lane moved on by `keys`, with `next` added: one three-way xor.
__m512i FoldInto(__m512i lane, __m512i keys, __m512i next)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(lane, keys, 0x00),
                                     _mm512_clmulepi64_epi128(lane, keys, 0x11), next, 0x96);
}

// Folds `chunks` (at least one) whole 64-byte chunks, the register added to
// the first, into one chunk congruent to them all.
template <size_t Lanes, class Word, Word Polynomial>
__m512i FoldChunks(__m512i crc, const uint8_t* p, size_t chunks)
{
    const __m512i nextChunk = KeyLane(KeysFor<Word, Polynomial>(8 * kChunk));
    __m512i chunk;
    if (chunks >= Lanes) {
        // Independent lanes keep several multiplications in flight.
        const __m512i nextStep = KeyLane(KeysFor<Word, Polynomial>(8 * kChunk * Lanes));
        __m512i lane[Lanes];
        for (size_t i = 0; i < Lanes; ++i)
            lane[i] = Load(p + kChunk * i);
        lane[0] = _mm512_xor_si512(lane[0], crc);
        for (p += kChunk * Lanes, chunks -= Lanes; chunks >= Lanes; p += kChunk * Lanes, chunks -= Lanes)
            for (size_t i = 0; i < Lanes; ++i)
                lane[i] = FoldInto(lane[i], nextStep, Load(p + kChunk * i));
        chunk = lane[0];
        for (size_t i = 1; i < Lanes; ++i)
            chunk = FoldInto(chunk, nextChunk, lane[i]);
    } else {
        chunk = _mm512_xor_si512(Load(p), crc);
        p += kChunk;
        --chunks;
    }
    for (; chunks > 0; p += kChunk, --chunks)
        chunk = FoldInto(chunk, nextChunk, Load(p));
    return chunk;
}

// The chunk's first three blocks moved on to its last one (48, 32 and 16
// bytes) and added to it.
template <class Word, Word Polynomial>
__m128i FoldChunk(__m512i chunk)
{
    constexpr Keys by48 = KeysFor<Word, Polynomial>(384);
    constexpr Keys by32 = KeysFor<Word, Polynomial>(256);
    constexpr Keys by16 = KeysFor<Word, Polynomial>(128);
    const __m512i keys = _mm512_set_epi64(0, 0, static_cast<int64_t>(by16.high), static_cast<int64_t>(by16.low),
                                          static_cast<int64_t>(by32.high), static_cast<int64_t>(by32.low),
                                          static_cast<int64_t>(by48.high), static_cast<int64_t>(by48.low));
    const __m512i lastBlock = _mm512_maskz_mov_epi64(0xC0, chunk);
    const __m512i parts = FoldInto(chunk, keys, lastBlock); // the last part's zero keys drop its product
    // Through memory: GCC 12's extraction intrinsics warn of the undefined
    // values they start from.
    alignas(64) __m128i part[4];
    _mm512_store_si512(part, parts);
    return _mm_xor_si128(_mm_xor_si128(part[0], part[1]), _mm_xor_si128(part[2], part[3]));
}

template <size_t Lanes, class Word, Word Polynomial, Word (*Table)(Word, const uint8_t*, size_t)>
Word WideFolding(__m128i crc, const uint8_t* p, size_t length)
{
    const size_t chunks = length / kChunk;
    __m128i block =
        FoldChunk<Word, Polynomial>(FoldChunks<Lanes, Word, Polynomial>(_mm512_zextsi128_si512(crc), p, chunks));
    p += kChunk * chunks;
    length -= kChunk * chunks;
    const __m128i nextBlock = KeyBlock(KeysFor<Word, Polynomial>(128));
    for (; length >= 16; p += 16, length -= 16)
        block = _mm_xor_si128(
            _mm_xor_si128(_mm_clmulepi64_si128(block, nextBlock, 0x00), _mm_clmulepi64_si128(block, nextBlock, 0x11)),
            LoadBlock(p));
    alignas(16) uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), block);
    return Table(Table(0, last, 16), p, length);
}

} // namespace

template <size_t Lanes>
uint32_t Crc32WideFolding(uint32_t crc, const uint8_t* p, size_t length)
{
    return WideFolding<Lanes, uint32_t, Crc32Polynomial, Crc32Table>(_mm_cvtsi32_si128(static_cast<int32_t>(crc)), p,
                                                                     length);
}

template <size_t Lanes>
uint64_t Crc64WideFolding(uint64_t crc, const uint8_t* p, size_t length)
{
    return WideFolding<Lanes, uint64_t, Crc64Polynomial, Crc64Table>(_mm_set_epi64x(0, static_cast<int64_t>(crc)), p,
                                                                     length);
}

template uint32_t Crc32WideFolding<4>(uint32_t, const uint8_t*, size_t);
template uint64_t Crc64WideFolding<4>(uint64_t, const uint8_t*, size_t);
#if defined(__x86_64__)
template uint32_t Crc32WideFolding<8>(uint32_t, const uint8_t*, size_t);
template uint64_t Crc64WideFolding<8>(uint64_t, const uint8_t*, size_t);
#endif

} // namespace crcpaths
