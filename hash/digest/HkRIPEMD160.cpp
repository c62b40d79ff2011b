/*
 * RIPEMD-160 on a five-word state with a 20-byte digest: the compression is that of RIPEMD-128
 * widened to five-word lines and five rounds, with the same crosswise merge.
 */
#include "hash/digest/HkRIPEMD160.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/digest/HkRIPEMDSteps.h"

using namespace hkripemdsteps;

TRIPEMD160::TRIPEMD160() : TMDBase(5, 20) {}

void TRIPEMD160::Initialize()
{
    // Word 4 is set here because TMDBase::Initialize writes only words 0 to 3.
    State[4] = 0xC3D2E1F0;
    TMDBase::Initialize();
}

Ref<IHash> TRIPEMD160::Clone()
{
    auto clone = MakeRef<TRIPEMD160>();
    CopyMDStateTo(*clone);
    return FinishClone(clone);
}

void TRIPEMD160::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t x[16];
    ReadBlock(x, data, index);
    Line<5> left{{State[0], State[1], State[2], State[3], State[4]}};
    Line<5> right = left;

    DoRound<5, 0>(left, right, x);
    DoRound<5, 1>(left, right, x);
    DoRound<5, 2>(left, right, x);
    DoRound<5, 3>(left, right, x);
    DoRound<5, 4>(left, right, x);

    // The crosswise combination of the two lines.
    const uint32_t t = State[1] + left.v[2] + right.v[3];
    State[1] = State[2] + left.v[3] + right.v[4];
    State[2] = State[3] + left.v[4] + right.v[0];
    State[3] = State[4] + left.v[0] + right.v[1];
    State[4] = State[0] + left.v[1] + right.v[2];
    // Written last: the new word 4 above still read the old word 0.
    State[0] = t;
    WipeMemory(x, sizeof x);
}
