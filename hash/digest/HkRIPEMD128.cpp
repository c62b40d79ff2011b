/*
 * RIPEMD-128 compression on TMDBase's four-word state: the block's sixteen little-endian words go
 * through four rounds on two lines, then the two lines are merged crosswise into State and the
 * copied words wiped.
 */
#include "hash/digest/HkRIPEMD128.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/digest/HkRIPEMDSteps.h"

using namespace hkripemdsteps;

TRIPEMD128::TRIPEMD128() : TMDBase(4, 16) {}

Ref<IHash> TRIPEMD128::Clone()
{
    auto clone = MakeRef<TRIPEMD128>();
    CopyMDStateTo(*clone);
    return FinishClone(clone);
}

void TRIPEMD128::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t x[16];
    ReadBlock(x, data, index);
    Line<4> left{{State[0], State[1], State[2], State[3]}};
    Line<4> right = left;

    DoRound<4, 0>(left, right, x);
    DoRound<4, 1>(left, right, x);
    DoRound<4, 2>(left, right, x);
    DoRound<4, 3>(left, right, x);

    // The crosswise combination of the two lines.
    const uint32_t t = State[1] + left.v[2] + right.v[3];
    State[1] = State[2] + left.v[3] + right.v[0];
    State[2] = State[3] + left.v[0] + right.v[1];
    State[3] = State[0] + left.v[1] + right.v[2];
    // Written last: the line above still needs the old word 0, and t needed the old word 1.
    State[0] = t;
    WipeMemory(x, sizeof x);
}
