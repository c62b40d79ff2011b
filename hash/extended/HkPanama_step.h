// The step functions behind TPanama, one per instruction set.
// The instruction-set file includes only this header of the library: an
// inline function of ours compiled there with wider instruction sets could
// become the copy the linker picks for every caller.
#pragma once

#include <cstdint>

namespace hkpanama {

// The words one step reads and writes: the buffer's stages are the new
// first stage n and the stages n + 25, n + 17 and n + 5 (the last read by a
// pull only).
struct TStepWords {
    uint32_t* State;
    uint32_t* Theta;
    uint32_t* First;
    uint32_t* Feedback;
    const uint32_t* Ahead;
    const uint32_t* PullSource;
};

// A push of the 32 bytes at `block`, or a pull when `block` is null.
using StepFunction = void (*)(const TStepWords& words, const uint8_t* block);
void StepPortable(const TStepWords& words, const uint8_t* block);
void StepAvx512(const TStepWords& words, const uint8_t* block);

} // namespace hkpanama
