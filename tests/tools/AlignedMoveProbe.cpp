// Never called. It holds one aligned vector store written by hand, which the
// Windows builds' assembler option must encode as an unaligned one; the test
// that scans our libraries for aligned vector moves scans this object too, so
// it sees the option at work and not only a compiler that happens to avoid them.
#include <cstdint>

void AlignedMoveProbe()
{
    alignas(32) uint8_t area[32];
    asm volatile("vmovdqa %%ymm0, %0" : "=m"(area));
}
