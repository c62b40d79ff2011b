// Whirlpool, the final version of ISO/IEC 10118-3:2004.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TWhirlPool final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TWhirlPool();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    // The chaining value; word i is row i of the 8 x 8 byte state, most
    // significant byte first.
    uint64_t Hash[8] = {};
};
