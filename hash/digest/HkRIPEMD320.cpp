#include "hash/digest/HkRIPEMD320.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/digest/HkRIPEMDSteps.h"

using namespace hkripemdsteps;

TRIPEMD320::TRIPEMD320() : TMDBase(10, 40) {}

void TRIPEMD320::Initialize()
{
    // Word 4 as in RIPEMD-160; the right-hand half starts from its own five words.
    State[4] = 0xC3D2E1F0;
    State[5] = 0x76543210;
    State[6] = 0xFEDCBA98;
    State[7] = 0x89ABCDEF;
    State[8] = 0x01234567;
    State[9] = 0x3C2D1E0F;
    TMDBase::Initialize();
}

Ref<IHash> TRIPEMD320::Clone()
{
    auto clone = MakeRef<TRIPEMD320>();
    CopyMDStateTo(*clone);
    return FinishClone(clone);
}

void TRIPEMD320::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t x[16];
    ReadBlock(x, data, index);
    Line<5> left{{State[0], State[1], State[2], State[3], State[4]}};
    Line<5> right{{State[5], State[6], State[7], State[8], State[9]}};

    // After the rounds the words B, D, A, C and E in turn change lines.
    DoRound<5, 0>(left, right, x);
    Exchange<5, 0, 1>(left, right);
    DoRound<5, 1>(left, right, x);
    Exchange<5, 1, 3>(left, right);
    DoRound<5, 2>(left, right, x);
    Exchange<5, 2, 0>(left, right);
    DoRound<5, 3>(left, right, x);
    Exchange<5, 3, 2>(left, right);
    DoRound<5, 4>(left, right, x);
    Exchange<5, 4, 4>(left, right);

    for (int32_t i = 0; i < 5; ++i) {
        State[i] += left.v[i];
        State[i + 5] += right.v[i];
    }
    WipeMemory(x, sizeof x);
}
