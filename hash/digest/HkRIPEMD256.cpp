/*
 * RIPEMD-256 on an eight-word, 32-byte state: words 0 to 3 feed the left line and 4 to 7 the
 * right, the lines swap one word after each round, and each line is added back into its own half.
 */
#include "hash/digest/HkRIPEMD256.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/digest/HkRIPEMDSteps.h"

using namespace hkripemdsteps;

TRIPEMD256::TRIPEMD256() : TMDBase(8, 32) {}

void TRIPEMD256::Initialize()
{
    // The right-hand half starts from its own four words.
    State[4] = 0x76543210;
    State[5] = 0xFEDCBA98;
    State[6] = 0x89ABCDEF;
    State[7] = 0x01234567;
    TMDBase::Initialize();
}

Ref<IHash> TRIPEMD256::Clone()
{
    auto clone = MakeRef<TRIPEMD256>();
    CopyMDStateTo(*clone);
    return FinishClone(clone);
}

void TRIPEMD256::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t x[16];
    ReadBlock(x, data, index);
    Line<4> left{{State[0], State[1], State[2], State[3]}};
    Line<4> right{{State[4], State[5], State[6], State[7]}};

    // After round r the words A, B, C, D in turn change lines.
    DoRound<4, 0>(left, right, x);
    Exchange<4, 0, 0>(left, right);
    DoRound<4, 1>(left, right, x);
    Exchange<4, 1, 1>(left, right);
    DoRound<4, 2>(left, right, x);
    Exchange<4, 2, 2>(left, right);
    DoRound<4, 3>(left, right, x);
    Exchange<4, 3, 3>(left, right);

    // No crosswise merge here: the halves meet only through the four exchanges, e.g. left.v[2]
    // goes only into State[2].
    for (int32_t i = 0; i < 4; ++i) {
        State[i] += left.v[i];
        State[i + 4] += right.v[i];
    }
    WipeMemory(x, sizeof x);
}
