/*
 * Implements feeding for block hashes. TransformBytes first completes a partial block held in
 * Buffer, then compresses whole blocks straight from the caller's array, and then buffers what is
 * left over. ProcessedBytes counts every byte fed. TransformFinal runs the algorithm's Finish and
 * GetResult, then reinitializes so the object is ready for the next message. PadWithBitLength
 * feeds a marker byte, zeros and the 64-bit bit count through the same TransformBytes.
 */
#include "hash/core/HkHashCryptoNotBuildIn.h"

#include "hash/core/HkConverters.h"
#include "hash/core/HkHashResult.h"

TBlockHash::TBlockHash(int32_t hashSize, int32_t blockSize, int32_t bufferSize)
    : THash(hashSize, blockSize), Buffer(THashBuffer::Create(bufferSize == -1 ? blockSize : bufferSize))
{
}

void TBlockHash::Initialize()
{
    Buffer.Initialize();
    ProcessedBytes = 0;
}

void TBlockHash::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    const uint8_t* bytes = data.Data();
    const int32_t dataLength = data.Length();
    const int32_t blockLength = Buffer.Data.Length();
    // If the block is still not full after the top-up, Feed has taken all of length, so the two
    // steps below do nothing.
    if (!Buffer.IsEmpty()) {
        if (Buffer.Feed(bytes, dataLength, index, length, ProcessedBytes)) {
            // Pos is reset before compressing, so the buffer is empty again once the block is
            // processed.
            Buffer.Pos = 0;
            TransformBlock(Buffer.Data.Data(), blockLength, 0);
        }
    }
    // Whole blocks go straight from the caller's array, counted before they
    // are compressed (no compression reads the counter).
    const int32_t whole = length - length % blockLength;
    if (whole > 0) {
        ProcessedBytes += static_cast<uint64_t>(whole);
        TransformBlocks(bytes, index, whole / blockLength);
        index += whole;
        length -= whole;
    }
    if (length > 0)
        Buffer.Feed(bytes, dataLength, index, length, ProcessedBytes);
}

void TBlockHash::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    const int32_t blockLength = Buffer.Data.Length();
    for (int32_t i = 0; i < count; ++i)
        TransformBlock(data, blockLength, index + i * blockLength);
}

Ref<IHashResult> TBlockHash::TransformFinal()
{
    Finish();
    const TBytes bytes = GetResult();
    // The result bytes are taken before the reset, and the reset leaves the object ready for a new
    // message.
    Initialize();
    return Ref<IHashResult>(new THashResult(bytes));
}

void TBlockHash::PadWithBitLength(uint8_t marker, TLengthOrder order)
{
    const uint64_t bits = ProcessedBytes * 8;
    const int32_t lengthAt = Buffer.Data.Length() - 8; // where the length starts within a block
    const int32_t pos = Buffer.Pos;
    // n covers the marker and zeros up to where the length goes. With 64-byte blocks, lengthAt is
    // 56: Pos 20 gives n = 36, ending the block at 64. Pos 60 has no room, so n = 64 + 56 - 60 =
    // 60 and the padding runs into a second block, ending at 128.
    const int32_t n = pos < lengthAt ? lengthAt - pos : Buffer.Data.Length() + lengthAt - pos;
    TBytes pad(n + 8);
    pad[0] = marker;
    if (order == TLengthOrder::LittleEndian)
        WriteUInt64LE(pad.Data(), n, bits);
    else
        WriteUInt64BE(pad.Data(), n, bits);
    // Feeding the padding also raises ProcessedBytes, which is why bits was taken first.
    TransformBytes(pad, 0, n + 8);
}

void TBlockHash::CopyBlockStateTo(TBlockHash& clone) const
{
    clone.Buffer = Buffer.Clone();
    clone.ProcessedBytes = ProcessedBytes;
}
