// MD2 (RFC 1319): 16-byte blocks, padding by a byte count, and a running
// checksum fed as one last block.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TMD2 final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TMD2();

    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    TBytes State;
    TBytes Checksum;
};
