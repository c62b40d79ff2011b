// Small helpers for the instruction-set files, which must not include the
// library's inline functions (a copy compiled with wider instruction sets
// could become the one the linker picks for every caller). Everything here
// has internal linkage: each file that includes it keeps its own copy.
#pragma once

#include <cstdint>
#include <cstring>

namespace {

// Clears `count` words of a schedule as WipeMemory does.
template <class Word>
inline void WipeWords(Word* words, int32_t count)
{
    std::memset(words, 0, sizeof(Word) * static_cast<size_t>(count));
    __asm__ __volatile__("" : : "r"(words) : "memory");
}

// Makes the compiler take x as computed here, so that it keeps the order of
// the operations around it.
template <class Word>
[[gnu::always_inline]] inline void Pin(Word& x)
{
    __asm__("" : "+r"(x));
}

} // namespace
