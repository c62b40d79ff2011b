// RadioGatun[32]: 32-bit words, 12-byte blocks, a 256-bit digest.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TRadioGatun32 final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TRadioGatun32();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    THashKitUInt32Array Mill;
    THashKitMatrixUInt32Array Belt;
};
