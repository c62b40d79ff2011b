// Grindahl-256 (Knudsen, Rechberger, Thomsen, FSE 2007): a state of 13
// columns that takes the message one 32-bit word at a time, with an
// AES-like round after each word.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TGrindahl256 final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TGrindahl256();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    // One round; column 0 of the new state is computed only when `full`.
    void InjectWord(bool full);

    THashKitUInt32Array State;
    THashKitUInt32Array Temp;
};
