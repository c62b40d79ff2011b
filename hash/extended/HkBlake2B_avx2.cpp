// BLAKE2b's F for processors with AVX2 and BMI2: the portable rounds, built
// with this file's flags so that every rotation is a rorx, which needs no
// copy of its operand. Measured faster than 128- and 256-bit vector forms of
// F, whose one chain of dependent steps per G keeps them slower than four
// independent scalar G.
#include "hash/extended/HkBlake2Rounds.h"

namespace hkblake2 {

void Blake2BCompressAvx2(uint64_t* state, uint64_t* counter, const uint64_t* flags, const uint8_t* data, int32_t blocks,
                         uint64_t increment)
{
    CompressBlake2BPortable(state, counter, flags, data, blocks, increment);
}

} // namespace hkblake2
