// Merkle's Snefru in its 128- and 256-bit forms with a chosen security level
// (the number of passes, 1 to 8).
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "hash/core/HkHashKitTypes.h"

#include <cstdint>
#include <string>

namespace hksnefru {
inline constexpr const char* SInvalidHashSize = "Specified HashSize Is Invalid or UnSupported \"%d\"";
inline constexpr const char* SInvalidSecurityLevel = "Specified SecurityLevel Is Invalid or UnSupported \"%d\"";
} // namespace hksnefru

class TSnefru final : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    // The S-boxes serve eight passes, and the 64-byte work area holds a state
    // of 16 or 32 bytes beside the block: other values are refused.
    TSnefru(int32_t securityLevel, uint8_t hashSize);

    std::string GetName() override;
    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void Finish() override;
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    TBytes GetResult() override;

private:
    // The chaining value: hash size / 4 words.
    THashKitUInt32Array State;
    int32_t SecurityLevel;
};
