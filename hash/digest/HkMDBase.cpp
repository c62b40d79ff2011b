/*
 * Shared by the MD-style digests here: 64-byte blocks, start words A to D, padding with a
 * little-endian bit count, and every State word written out little-endian.
 */
#include "hash/digest/HkMDBase.h"

#include "hash/core/HkConverters.h"

TMDBase::TMDBase(int32_t stateWords, int32_t hashSize) : TBlockHash(hashSize, 64), State(stateWords) {}

void TMDBase::Initialize()
{
    State[0] = C1;
    State[1] = C2;
    State[2] = C3;
    State[3] = C4;
    TBlockHash::Initialize();
}

void TMDBase::Finish() { PadWithBitLength(0x80, TLengthOrder::LittleEndian); }

TBytes TMDBase::GetResult()
{
    // Four bytes per word: five words give 20 bytes.
    TBytes result(State.Length() * 4);
    CopyLittleEndian32(State.Data(), 0, result.Data(), 0, result.Length());
    return result;
}

void TMDBase::CopyMDStateTo(TMDBase& clone) const
{
    clone.State = State.Copy();
    CopyBlockStateTo(clone);
}
