// What Tiger and Tiger2 share: the four S-boxes, the compression function
// with any number of passes, the padding and the result. The two families
// differ only in the first padding byte.
#pragma once

#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/Format.h"

#include <array>
#include <cstdint>
#include <string>

namespace hktigercore {

// The S-boxes t1 .. t4, one after the other.
using TSBoxes = std::array<std::array<uint64_t, 256>, 4>;
// Built by the generator of the Tiger paper on first use (a thread-safe
// local static), so no caller can see them unbuilt.
const TSBoxes& SBoxes();

// The initial value of a, b, c.
void LoadInitialValue(uint64_t* state);
// Compresses the 64-byte block data[index ..] into state with `passes`
// passes (three at least).
void Compress(uint64_t* state, const uint8_t* data, int32_t index, int32_t passes);
// The first hashSize bytes of a, b, c, each little-endian.
TBytes Result(const uint64_t* state, int32_t hashSize);

} // namespace hktigercore

// The class body both families share; Traits names the family (Name), its
// first padding byte (PadByte) and its message constants.
template <class Traits>
class TTigerFamily : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    // hashSize 1 to 24 bytes (the three state words hold no more); the
    // supported pass counts are 3, 4, 5 and 8, but any count hashes.
    TTigerFamily(int32_t hashSize, uint8_t rounds) : TBlockHash(hashSize, 64), State(3), Rounds(rounds)
    {
        if (hashSize < 1 || hashSize > 24)
            throw EArgumentInvalidHashKitException(Format(Traits::SInvalidHashSize, {hashSize}));
    }

    std::string GetName() override
    {
        return Format("%s_%u_%u",
                      {Traits::Name, static_cast<uint32_t>(Rounds), static_cast<uint32_t>(GetHashSize() * 8)});
    }

    void Initialize() override
    {
        hktigercore::LoadInitialValue(State.Data());
        TBlockHash::Initialize();
    }

protected:
    void Finish() override { PadWithBitLength(Traits::PadByte, TLengthOrder::LittleEndian); }

    void TransformBlock(const uint8_t* data, int32_t, int32_t index) override
    {
        hktigercore::Compress(State.Data(), data, index, Rounds);
    }

    TBytes GetResult() override { return hktigercore::Result(State.Data(), GetHashSize()); }

    // The sized classes' Clone: refuses unsupported pass counts.
    template <class T>
    Ref<IHash> CloneAs()
    {
        if (Rounds != 3 && Rounds != 4 && Rounds != 5 && Rounds != 8)
            throw EArgumentInvalidHashKitException(Format(Traits::SInvalidHashRound, {Rounds}));
        auto clone = MakeRef<T>(GetHashSize(), static_cast<uint8_t>(Rounds));
        clone->State = State.Copy();
        CopyBlockStateTo(*clone);
        return FinishClone(clone);
    }

private:
    THashKitUInt64Array State;
    int32_t Rounds;
};
