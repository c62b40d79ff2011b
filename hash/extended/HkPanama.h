// Panama (Daemen and Clapp, FSE 1998): a 17-word state and a 32-stage buffer
// driven by push steps for the message and blank pull steps at the end.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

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

class TPanama final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TPanama();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    // Moves the tap one stage back and runs one step there.
    void StepAtNewTap(uint32_t* theta, const uint8_t* block);

    THashKitUInt32Array State;
    THashKitUInt32Array Theta;
    THashKitMatrixUInt32Array Stages;
    int32_t Tap = 0;
    // The fastest step this processor allows, chosen when the object is made.
    hkpanama::StepFunction Step;
};
