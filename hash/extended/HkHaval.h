// HAVAL version 1 (Zheng, Pieprzyk and Seberry, AUSCRYPT 1992) with 5 passes
// and digests of 128 to 256 bits.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"

#include <algorithm>
#include <iterator>

namespace hkhaval {
inline constexpr const char* SInvalidHashSize = "HAVAL digest size must be 1 to 32 bytes, not %d";
} // namespace hkhaval

class THaval : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    void Initialize() override;

protected:
    // The digest is folded from the 8-word state, so it holds at most 32 bytes.
    THaval(int32_t passes, int32_t hashSize);

    void Finish() override;
    TBytes GetResult() override;

    // A new T with copies of the state, the buffer and the counter.
    template <class T>
    Ref<IHash> CloneAs()
    {
        auto clone = MakeRef<T>();
        std::copy(std::begin(State), std::end(State), clone->State);
        CopyBlockStateTo(*clone);
        return FinishClone(clone);
    }

    uint32_t State[8] = {};

private:
    // Folds the 256-bit state into HashSize bytes, in place.
    void FoldDigest();

    int32_t Passes;
};

class THaval5 : public THaval {
protected:
    explicit THaval5(int32_t hashSize);

    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
};

class THaval_5_128 final : public THaval5 {
public:
    THaval_5_128();
    Ref<IHash> Clone() override;
};

class THaval_5_160 final : public THaval5 {
public:
    THaval_5_160();
    Ref<IHash> Clone() override;
};

class THaval_5_192 final : public THaval5 {
public:
    THaval_5_192();
    Ref<IHash> Clone() override;
};

class THaval_5_224 final : public THaval5 {
public:
    THaval_5_224();
    Ref<IHash> Clone() override;
};

class THaval_5_256 final : public THaval5 {
public:
    THaval_5_256();
    Ref<IHash> Clone() override;
};
