// Keccak-f[1600] on 64-bit words with BMI1's andn for chi and BMI2's rorx
// for the rotations. The file is built for AVX2 and BMI2 (the caller checks
// both); BMI1 comes with every processor that has BMI2.
#pragma GCC target("bmi")

#include "hash/extended/HkSHA3Lanes.h"

void KeccakAbsorbBmi(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes)
{
    KeccakAbsorb<ScalarKeccakLanes>(state, blocks, count, rateLanes);
}
