// GOST R 34.11-94 (RFC 5831) with the test parameter set of S-boxes
// (id-GostR3411-94-TestParamSet, RFC 4357) and a zero starting value.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TGost final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TGost();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    // H := f(H, M), the step hash function.
    void Compress(const uint32_t* m);

    // The 256-bit sum of all message blocks and the hash value, word 0 the
    // least significant.
    uint32_t ControlSum[8] = {};
    uint32_t H[8] = {};
};
