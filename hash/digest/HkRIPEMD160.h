// RIPEMD-160 (Dobbertin, Bosselaers and Preneel).
#pragma once

#include "hash/digest/HkMDBase.h"

class TRIPEMD160 final : public TMDBase, public virtual ITransformCore {
public:
    TRIPEMD160();
    // Overridden to set the fifth chaining word, which TMDBase leaves unset, alongside the shared
    // four.
    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
};
