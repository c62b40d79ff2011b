// The common base of the little-endian 64-byte-block digests of the MD
// family (MD4, MD5 and the RIPEMD family): chaining state, MD padding with a
// little-endian bit count, state written out little-endian.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

class TMDBase : public TBlockHash, public virtual ICryptoHash {
public:
    TMDBase(int32_t stateWords, int32_t hashSize);

    void Initialize() override;

protected:
    void Finish() override;
    TBytes GetResult() override;

    // Copies state, buffer and counter into a clone of the same class.
    void CopyMDStateTo(TMDBase& clone) const;

    THashKitUInt32Array State;

    // The initial chaining words A, B, C, D of MD4 and MD5.
    static constexpr uint32_t C1 = 0x67452301;
    static constexpr uint32_t C2 = 0xEFCDAB89;
    static constexpr uint32_t C3 = 0x98BADCFE;
    static constexpr uint32_t C4 = 0x10325476;
};
