// SHA-0 (FIPS PUB 180, 1993). SHA-1 differs from it only in the message
// expansion, so TSHA1 derives from TSHA0 and replaces Expand.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TSHA0 : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TSHA0();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;
    // Fills words 16 to 79 of the message schedule from words 0 to 15.
    virtual void Expand(uint32_t* words);

    // Copies state, buffer and counter into a clone of the same class.
    void CopySHA0StateTo(TSHA0& clone) const;

    THashKitUInt32Array State;
};
