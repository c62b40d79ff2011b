// HAS-160, the hash function of the Korean TTA standard: the block and
// padding framework of MD5 with a compression function of four rounds of 20
// steps over the 16 block words and four words derived from them.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "hash/core/HkHashKitTypes.h"

class THAS160 final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    THAS160();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;
    TBytes GetResult() override;

private:
    THashKitUInt32Array State;
};
