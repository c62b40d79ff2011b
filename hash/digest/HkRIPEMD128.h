// RIPEMD-128, the 128-bit form of RIPEMD-160 (Dobbertin, Bosselaers and Preneel).
#pragma once

#include "hash/digest/HkMDBase.h"

class TRIPEMD128 final : public TMDBase, public virtual ITransformCore {
public:
    TRIPEMD128();
    Ref<IHash> Clone() override;

protected:
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
};
