// The folding constants of the CRC block routines, shared by the 128-bit and
// the 512-bit folding (HkCrc_pclmul.cpp explains the math). Only consteval
// code lives here: both files are compiled with their own instruction sets,
// and an inline function compiled with the wider ones could be the copy the
// linker keeps for every caller.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crcpaths {

// x^n mod P in the register's reflected form of width w: bit i holds x^(w-1-i).
// Multiplying by x shifts right; an x^w that falls out is replaced by P's
// lower terms.
template <class Word, Word Polynomial>
consteval Word PowerOfX(uint32_t n)
{
    Word power = Word{1} << (8 * sizeof(Word) - 1);
    for (uint32_t i = 0; i < n; ++i)
        power = (power & 1) ? (power >> 1) ^ Polynomial : power >> 1;
    return power;
}

// The constant that moves a 64-bit half on by `bits` bit positions, placed
// with x^(63-j) in bit j like the halves. The product of two such halves
// lands in the 128-bit register one power of x short, so the constant is
// x^(bits-1) mod P.
template <class Word, Word Polynomial>
consteval uint64_t Key(uint32_t bits)
{
    return uint64_t{PowerOfX<Word, Polynomial>(bits - 1)} << (64 - 8 * sizeof(Word));
}

struct Keys {
    uint64_t low; // for the low half, which stands 64 bits further ahead
    uint64_t high; // for the high half
};

// The keys that move a 16-byte block on by `distanceBits`.
template <class Word, Word Polynomial>
consteval Keys KeysFor(uint32_t distanceBits)
{
    return {Key<Word, Polynomial>(distanceBits + 64), Key<Word, Polynomial>(distanceBits)};
}

} // namespace crcpaths
