// RadioGatun[64]: 64-bit words, 24-byte blocks, a 256-bit digest.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TRadioGatun64 final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TRadioGatun64();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    THashKitUInt64Array Mill;
    THashKitMatrixUInt64Array Belt;
};
