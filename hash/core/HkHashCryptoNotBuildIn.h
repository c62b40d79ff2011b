// The base of the block algorithms: cuts the input into blocks, keeps a
// partial block in a one-block buffer and counts the bytes fed.
#pragma once

#include "hash/core/HkHash.h"
#include "hash/core/HkHashBuffer.h"

#include <cstdint>

class TBlockHash : public THash, public virtual IBlockHash {
public:
    // A buffer size of -1 means the block size.
    TBlockHash(int32_t hashSize, int32_t blockSize, int32_t bufferSize = -1);

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;

protected:
    // Pads the message (through TransformBytes) and processes what remains.
    virtual void Finish() = 0;
    // Compresses the block data[index .. index + dataLength - 1]; dataLength
    // is always the block length.
    virtual void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) = 0;
    // The HashSize digest bytes made from the state.
    virtual TBytes GetResult() = 0;
    // Compresses the `count` consecutive blocks that start at data[index];
    // TransformBytes hands over every run of whole blocks of the caller's
    // array in one call. The default calls TransformBlock for each block;
    // algorithms whose compression loops over blocks itself override it.
    virtual void TransformBlocks(const uint8_t* data, int32_t index, int32_t count);

    enum class TLengthOrder { LittleEndian, BigEndian };

    // Ends the message the Merkle-Damgard way: `marker`, zeros, and the
    // message length in bits as the last 8 bytes of a block in `order`, fed
    // through TransformBytes (so one or two blocks are compressed). The
    // length is read before anything is fed.
    void PadWithBitLength(uint8_t marker, TLengthOrder order);

    // Copies the buffer and the counter into a clone.
    void CopyBlockStateTo(TBlockHash& clone) const;

    THashBuffer Buffer;
    // Message bytes accepted since Initialize, buffered ones included; wraps modulo 2^64.
    uint64_t ProcessedBytes = 0;
};
