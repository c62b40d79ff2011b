// The step runs behind TPanama, one per instruction set.
// The instruction-set files include only this header of the library: an
// inline function of ours compiled there with wider instruction sets could
// become the copy the linker picks for every caller.
#pragma once

#include <cstdint>

namespace hkpanama {

// What a run of steps reads and writes: the 17 state words, the 17 words of
// theta that a push leaves behind, the buffer's 32 stages and the index of
// its first stage. A step moves `Tap` one stage back and then works on the
// new first stage n and the stages n + 25, n + 17 and n + 5 (the last read
// by a pull only).
struct TRun {
    uint32_t* State;
    uint32_t* Theta;
    uint32_t* const* Stages;
    int32_t Tap;
};

// `count` pushes of the consecutive 32-byte blocks at `blocks`, or `count`
// pulls when `blocks` is null. The state stays in registers for the whole
// run; `run` holds it again at the end.
using RunFunction = void (*)(TRun& run, const uint8_t* blocks, int32_t count);
void RunPortable(TRun& run, const uint8_t* blocks, int32_t count);
void RunAvx2(TRun& run, const uint8_t* blocks, int32_t count);
void RunAvx512(TRun& run, const uint8_t* blocks, int32_t count);

} // namespace hkpanama
