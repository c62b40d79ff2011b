// BLAKE3 in its hash and keyed_hash modes, with output of any length read
// from the root node. Input is cut into 1024-byte chunks whose chaining
// values are merged into a binary tree by a stack of complete subtrees.
#pragma once

#include "hash/core/HkHash.h"
#include "hash/core/HkHashKitTypes.h"

#include <cstdint>

namespace hkblake3 {
inline constexpr const char* SInvalidKeyLength = "\"Key\" Length Must Not Be Greater Than %d, \"%d\"";
inline constexpr const char* SMaximumOutputLengthExceeded = "\"Maximum Output Length is 2^64 Bytes";
inline constexpr const char* SInvalidHashSize = "Hash size must be from 0 to %d bytes, not %d";
} // namespace hkblake3

// One node's input to the compression function.
struct TBlake3Output {
    uint32_t ChainingValue[8];
    uint32_t Block[16]; // the 64 block bytes read little-endian
    uint64_t Counter;
    uint32_t BlockLength;
    uint32_t Flags;
};

// The chunk being fed: all its blocks but the last are compressed as soon as
// more bytes arrive, so the last one can still be marked as the end.
struct TBlake3ChunkState {
    TBlake3Output Record; // chaining value, chunk index, flags
    uint8_t Buffer[64];
    int32_t BufferPos;
    int32_t ChunkByteCount;

    static TBlake3ChunkState Create(const uint32_t* keyWords, uint64_t counter, uint32_t baseFlags);
    void Update(const uint8_t* data, int32_t count);
    // The chunk's last block marked as the end (zero-filling the buffer's tail).
    TBlake3Output Output();
};

// Reads the root node's output stream: block counter k gives bytes 64k to 64k + 63.
struct TBlake3OutputReader {
    TBlake3Output Record;
    uint8_t OutputBlock[64];
    uint64_t Position;

    void Read(uint8_t* destination, uint64_t offset, uint64_t count);
};

// The 16 output words of the compression function.
void Blake3Compress(const TBlake3Output& record, uint32_t* out);
TBlake3Output Blake3ParentOutput(const uint32_t* left, const uint32_t* right, const uint32_t* keyWords,
                                 uint32_t baseFlags);

class TBlake3 final : public THash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    // The key is empty (hash mode) or 32 bytes (keyed_hash mode).
    TBlake3(uint8_t hashSize, const TBytes& key);
    TBlake3(int32_t hashSize, const TBytes& key);

    using THash::TransformBytes;
    std::string GetName() override;
    // "avx512", "avx2", "sse41" or "portable".
    std::string GetProvider() const override;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;

private:
    struct KeyWordsTag {};
    // The constructor behind the public ones and Clone: `keyWords` holds 8 words.
    TBlake3(int32_t hashSize, const THashKitUInt32Array& keyWords, uint32_t flags, KeyWordsTag);
    static THashKitUInt32Array KeyWordsOf(const TBytes& key);

    TBlake3Output RootOutput();
    // Hashes `count` whole chunks many at once, after the complete chunk in
    // the chunk state when `afterChunkState`. With `holdBackLast` the last
    // one becomes the chunk state instead, its last block in the buffer.
    void AddChunks(const uint8_t* data, int32_t count, bool holdBackLast, bool afterChunkState);
    // Adds the chaining values of `count` consecutive chunks that follow the
    // completed ones to the stack of subtrees.
    void MergeChunkValues(uint8_t* values, uint8_t* work, int32_t count, bool everyPair);
    // The chunk state for the chunk after the completed ones.
    void StartChunk();
    // The 32-byte chaining value of the complete chunk in the chunk state.
    void ChunkStateValue(uint8_t* value);

    TBlake3ChunkState ChunkState;
    TBlake3OutputReader OutputReader;
    THashKitUInt32Array KeyWords;
    static constexpr int32_t StackDepth = 54; // 2^54 chunks of 1024 bytes: 2^64 bytes
    // Entry i holds Waiting[i] chaining values of subtrees of 2^i chunks,
    // side by side, the first a left child (see MergeChunkValues).
    THashKitMatrixUInt32Array Stack;
    int32_t Waiting[StackDepth] = {};
    uint64_t CompletedChunks = 0;
    uint32_t BaseFlags = 0;
    // The chaining value of the chunk state's chunk, known while that chunk
    // came whole from AddChunks (the parallel path computed it with the
    // others); a chunk that is not the root needs nothing else of it.
    uint8_t ChunkValue[32] = {};
    bool ChunkValueKnown = false;
};
