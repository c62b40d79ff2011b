// Panama (Daemen and Clapp, FSE 1998): a 17-word state and a 32-stage buffer
// driven by push steps for the message and blank pull steps at the end.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "hash/extended/HkPanama_step.h"

class TPanama final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TPanama();

    void Initialize() override;
    Ref<IHash> Clone() override;
    // "avx512", "avx2" or "portable".
    std::string GetProvider() const override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;
    TBytes GetResult() override;

private:
    // `count` pushes of the blocks at `blocks`, or `count` pulls when null.
    void RunSteps(const uint8_t* blocks, int32_t count);

    THashKitUInt32Array State;
    THashKitUInt32Array Theta;
    THashKitMatrixUInt32Array Stages;
    int32_t Tap = 0;
};
