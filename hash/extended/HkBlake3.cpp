#include "hash/extended/HkBlake3.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkHashResult.h"
#include "hash/extended/HkBlake3Lanes.h"
#include "platform/Format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kBlocksPerChunk = Blake3::ChunkLength / Blake3::BlockLength;
constexpr int32_t kCvBytes = 32;
// Chunks hashed in one pass of the parallel path: enough for the widest
// vectors and for several levels of parents in parallel above them.
constexpr int32_t kMaxBatch = 64;
// A level's parents are compressed once this many pairs wait, as many as the
// widest path has lanes: a few at a time would take as long as a full pass.
constexpr int32_t kParallelPairs = 16;
constexpr int32_t kMaxWaiting = 2 * kParallelPairs - 1;
// The two arrays of chaining values that MergeChunkValues works in: room in
// front for a level's waiting values, then for the chunk state's value and a
// whole batch.
struct MergeArrays {
    static constexpr int32_t Bytes = (kMaxWaiting + 1 + kMaxBatch) * kCvBytes;
    uint8_t valueSpace[Bytes], workSpace[Bytes];
    uint8_t* Values() { return valueSpace + kMaxWaiting * kCvBytes; }
    uint8_t* Work() { return workSpace + kMaxWaiting * kCvBytes; }
};
// GetName gives the size in bits as a 32-bit number.
constexpr int32_t kMaxHashSize = std::numeric_limits<int32_t>::max() / 8;

// One lane of plain words: the portable compression function.
struct PortableLanes {
    using V = uint32_t;
    static V Add(V a, V b) { return a + b; }
    static V Xor(V a, V b) { return a ^ b; }
    static V Rotr16(V x) { return std::rotr(x, 16); }
    static V Rotr12(V x) { return std::rotr(x, 12); }
    static V Rotr8(V x) { return std::rotr(x, 8); }
    static V Rotr7(V x) { return std::rotr(x, 7); }
    static void Spill(V&) {}
};

void WordsToBytes(const uint32_t* words, int32_t count, uint8_t* bytes)
{
    for (int32_t i = 0; i < count; ++i)
        WriteUInt32LE(bytes, 4 * i, words[i]);
}

void BytesToWords(const uint8_t* bytes, int32_t count, uint32_t* words)
{
    for (int32_t i = 0; i < count; ++i)
        words[i] = ReadUInt32LE(bytes, 4 * i);
}

// The first `words` output words of the compression function (8 or 16).
// `out` may be the record's own chaining value when only 8 are asked for.
template <int32_t words>
void CompressWords(const TBlake3Output& record, uint32_t* out)
{
    uint32_t v[16] = {record.ChainingValue[0],
                      record.ChainingValue[1],
                      record.ChainingValue[2],
                      record.ChainingValue[3],
                      record.ChainingValue[4],
                      record.ChainingValue[5],
                      record.ChainingValue[6],
                      record.ChainingValue[7],
                      Blake3::IV[0],
                      Blake3::IV[1],
                      Blake3::IV[2],
                      Blake3::IV[3],
                      static_cast<uint32_t>(record.Counter),
                      static_cast<uint32_t>(record.Counter >> 32),
                      record.BlockLength,
                      record.Flags};
    Blake3Rounds<PortableLanes>(v, record.Block);
    if constexpr (words == 16)
        for (int32_t i = 0; i < 8; ++i)
            out[i + 8] = Settled(v[i + 8] ^ record.ChainingValue[i]);
    // Word by word: packed into vectors, the words went through memory
    // stored narrow and read wide, which the processor cannot forward.
    for (int32_t i = 0; i < 8; ++i)
        out[i] = Settled(v[i] ^ v[i + 8]);
}

// The chaining value of a node: the first 8 output words, written word by
// word where they are read next (a copy from a 16-word output read wider
// than it was written and waited for the stores at every block).
void ChainingValue(const TBlake3Output& record, uint32_t* cv) { CompressWords<8>(record, cv); }

// One input at a time, block by block: the algorithm as written.
void HashInputsPortable(const TBlake3Inputs& inputs, uint8_t* out)
{
    const size_t stride = static_cast<size_t>(inputs.Blocks) * Blake3::BlockLength;
    for (int32_t i = 0; i < inputs.Count; ++i) {
        TBlake3Output record{};
        std::copy(inputs.KeyWords, inputs.KeyWords + 8, record.ChainingValue);
        record.Counter = inputs.Counter + static_cast<uint64_t>(i) * inputs.CounterStep;
        record.BlockLength = Blake3::BlockLength;
        const bool held = inputs.HeldValue && i == inputs.Count - 1;
        for (int32_t b = 0; b < inputs.Blocks; ++b) {
            if (held && b == inputs.Blocks - 1)
                WordsToBytes(record.ChainingValue, 8, inputs.HeldValue);
            BytesToWords(inputs.Input + i * stride + static_cast<size_t>(b) * Blake3::BlockLength, 16, record.Block);
            record.Flags =
                inputs.Flags | (b == 0 ? inputs.StartFlags : 0) | (b == inputs.Blocks - 1 ? inputs.EndFlags : 0);
            ChainingValue(record, record.ChainingValue);
        }
        WordsToBytes(record.ChainingValue, 8, out + kCvBytes * i);
        WipeMemory(record.Block, sizeof record.Block);
    }
}

// The lane paths, widest first: a path runs its groups and leaves the
// inputs left over to the narrower ones.
struct LanePath {
    int32_t lanes;
    void (*hash)(const TBlake3Inputs&, uint8_t*);
};
constexpr HkCpuFeatures::TPath<LanePath> kPaths[] = {
    {"avx512", HkCpuFeatures::AVX512, {16, Blake3HashLanesAvx512}},
    {"avx2", HkCpuFeatures::AVX2, {8, Blake3HashLanesAvx2}},
    {"sse41", HkCpuFeatures::SSE41, {4, Blake3HashLanesSse41}},
    {"portable", 0, {1, nullptr}},
};

// Hashes inputs.Count inputs in groups as wide as `features` allow. A group
// runs while it fills more than half of its lanes: the idle lanes cost no
// more than the narrower paths would.
void HashInputs(TBlake3Inputs inputs, uint8_t* out, uint32_t features)
{
    const size_t stride = static_cast<size_t>(inputs.Blocks) * Blake3::BlockLength;
    uint8_t* const heldValue = inputs.HeldValue;
    int32_t remaining = inputs.Count;
    for (const auto& path : kPaths) {
        const LanePath& lanes = path.Run;
        if (lanes.hash == nullptr || remaining <= lanes.lanes / 2 || (features & path.Features) != path.Features)
            continue;
        while (remaining > lanes.lanes / 2) {
            inputs.Count = std::min(remaining, lanes.lanes);
            inputs.HeldValue = inputs.Count == remaining ? heldValue : nullptr;
            lanes.hash(inputs, out);
            inputs.Input += static_cast<size_t>(inputs.Count) * stride;
            inputs.Counter += static_cast<uint64_t>(inputs.Count) * inputs.CounterStep;
            out += inputs.Count * kCvBytes;
            remaining -= inputs.Count;
        }
    }
    inputs.Count = remaining;
    inputs.HeldValue = heldValue;
    HashInputsPortable(inputs, out);
}

} // namespace

void Blake3Compress(const TBlake3Output& record, uint32_t* out) { CompressWords<16>(record, out); }

TBlake3Output Blake3ParentOutput(const uint32_t* left, const uint32_t* right, const uint32_t* keyWords,
                                 uint32_t baseFlags)
{
    TBlake3Output output{};
    std::copy(keyWords, keyWords + 8, output.ChainingValue);
    std::copy(left, left + 8, output.Block);
    std::copy(right, right + 8, output.Block + 8);
    output.Counter = 0;
    output.BlockLength = Blake3::BlockLength;
    output.Flags = baseFlags | Blake3::Parent;
    return output;
}

TBlake3ChunkState TBlake3ChunkState::Create(const uint32_t* keyWords, uint64_t counter, uint32_t baseFlags)
{
    TBlake3ChunkState state{};
    std::copy(keyWords, keyWords + 8, state.Record.ChainingValue);
    state.Record.Counter = counter;
    state.Record.BlockLength = Blake3::BlockLength;
    state.Record.Flags = baseFlags | Blake3::ChunkStart;
    return state;
}

void TBlake3ChunkState::Update(const uint8_t* data, int32_t count)
{
    while (count > 0) {
        if (BufferPos == Blake3::BlockLength) {
            BytesToWords(Buffer, 16, Record.Block);
            ChainingValue(Record, Record.ChainingValue);
            Record.Flags &= ~Blake3::ChunkStart;
            BufferPos = 0;
        }
        const int32_t take = std::min(Blake3::BlockLength - BufferPos, count);
        std::memcpy(Buffer + BufferPos, data, static_cast<size_t>(take));
        BufferPos += take;
        ChunkByteCount += take;
        data += take;
        count -= take;
    }
}

TBlake3Output TBlake3ChunkState::Output()
{
    std::fill(Buffer + BufferPos, Buffer + Blake3::BlockLength, uint8_t{0});
    TBlake3Output output = Record;
    BytesToWords(Buffer, 16, output.Block);
    output.BlockLength = static_cast<uint32_t>(BufferPos);
    output.Flags |= Blake3::ChunkEnd;
    return output;
}

void TBlake3OutputReader::Read(uint8_t* destination, uint64_t offset, uint64_t count)
{
    constexpr uint64_t limit = std::numeric_limits<uint64_t>::max();
    if (Position == limit)
        throw EArgumentOutOfRangeHashKitException(hkblake3::SMaximumOutputLengthExceeded);
    count = std::min(count, limit - Position);
    while (count > 0) {
        if (Position % Blake3::BlockLength == 0) {
            uint32_t words[16];
            Record.Counter = Position / Blake3::BlockLength;
            Blake3Compress(Record, words);
            WordsToBytes(words, 16, OutputBlock);
        }
        const uint64_t q = Position % Blake3::BlockLength;
        const uint64_t take = std::min<uint64_t>(Blake3::BlockLength - q, count);
        std::memcpy(destination + offset, OutputBlock + q, static_cast<size_t>(take));
        Position += take;
        offset += take;
        count -= take;
    }
}

TBlake3::TBlake3(uint8_t hashSize, const TBytes& key) : TBlake3(static_cast<int32_t>(hashSize), key) {}

TBlake3::TBlake3(int32_t hashSize, const TBytes& key)
    : TBlake3(hashSize, KeyWordsOf(key), key.Empty() ? 0 : Blake3::KeyedHash, KeyWordsTag{})
{
}

TBlake3::TBlake3(int32_t hashSize, const THashKitUInt32Array& keyWords, uint32_t flags, KeyWordsTag)
    : THash(hashSize, Blake3::BlockLength), ChunkState{}, OutputReader{}, KeyWords(keyWords.Copy()), Stack(StackDepth),
      BaseFlags(flags)
{
    // The digest array and the name's bit count must be able to hold the size.
    if (hashSize < 0 || hashSize > kMaxHashSize)
        throw EArgumentOutOfRangeHashKitException(Format(hkblake3::SInvalidHashSize, {kMaxHashSize, hashSize}));
    for (THashKitUInt32Array& entry : Stack)
        entry = THashKitUInt32Array(8);
}

THashKitUInt32Array TBlake3::KeyWordsOf(const TBytes& key)
{
    THashKitUInt32Array words(8);
    if (key.Empty()) {
        std::copy(Blake3::IV, Blake3::IV + 8, words.Data());
        return words;
    }
    if (key.Length() != Blake3::KeyLength)
        throw EArgumentOutOfRangeHashKitException(
            Format(hkblake3::SInvalidKeyLength, {Blake3::KeyLength, key.Length()}));
    BytesToWords(key.Data(), 8, words.Data());
    return words;
}

// The widest lane path the object's features allow; inputs left over run on
// the narrower ones.
std::string TBlake3::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Name; }

std::string TBlake3::GetName()
{
    return Format("%s_%u", {THash::GetName(), static_cast<uint32_t>(GetHashSize()) * 8u});
}

void TBlake3::Initialize()
{
    ChunkState = TBlake3ChunkState::Create(KeyWords.Data(), 0, BaseFlags);
    OutputReader = TBlake3OutputReader{};
    ChunkValueKnown = false;
    for (const THashKitUInt32Array& entry : Stack)
        std::fill(entry.begin(), entry.end(), 0u);
    CompletedChunks = 0;
    std::fill(std::begin(Waiting), std::end(Waiting), 0);
}

void TBlake3::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    const uint8_t* p = data.Data() + index;
    int32_t n = length;
    while (n > 0) {
        // A complete chunk in the chunk state is not the last one now.
        const bool chunkComplete = ChunkState.ChunkByteCount == Blake3::ChunkLength;
        if ((chunkComplete || ChunkState.ChunkByteCount == 0) && n > Blake3::ChunkLength) {
            // Whole chunks take the parallel path, and their values join the
            // tree together with the complete chunk's. The input's last chunk
            // stays in the chunk state, as Update would leave it, with its
            // last block not yet compressed: it may turn out to be the root.
            const int32_t chunks = n / Blake3::ChunkLength;
            const bool endsWithChunk = n % Blake3::ChunkLength == 0;
            AddChunks(p, chunks, endsWithChunk, chunkComplete);
            p += chunks * Blake3::ChunkLength;
            n -= chunks * Blake3::ChunkLength;
            if (!endsWithChunk)
                StartChunk();
        } else if (chunkComplete) {
            MergeArrays arrays;
            ChunkStateValue(arrays.Values());
            MergeChunkValues(arrays.Values(), arrays.Work(), 1, false);
            StartChunk();
        }
        const int32_t take = std::min(Blake3::ChunkLength - ChunkState.ChunkByteCount, n);
        ChunkState.Update(p, take);
        p += take;
        n -= take;
    }
}

void TBlake3::StartChunk()
{
    ChunkState = TBlake3ChunkState::Create(KeyWords.Data(), CompletedChunks, BaseFlags);
    ChunkValueKnown = false;
}

void TBlake3::ChunkStateValue(uint8_t* value)
{
    if (ChunkValueKnown) {
        std::memcpy(value, ChunkValue, kCvBytes);
        return;
    }
    uint32_t words[8];
    ChainingValue(ChunkState.Output(), words);
    WordsToBytes(words, 8, value);
}

void TBlake3::AddChunks(const uint8_t* data, int32_t count, bool holdBackLast, bool afterChunkState)
{
    // The complete chunk's value, if any, comes before the batch's.
    MergeArrays arrays;
    uint8_t* const values = arrays.Values();
    int32_t leading = 0;
    if (afterChunkState) {
        ChunkStateValue(values);
        leading = 1;
    }
    while (count > 0) {
        const int32_t batch = std::min(count, kMaxBatch);
        const bool holdBack = holdBackLast && batch == count;
        const uint64_t firstChunk = CompletedChunks + static_cast<uint64_t>(leading);
        uint8_t* const chunkValues = values + leading * kCvBytes;
        uint8_t held[kCvBytes];
        HashInputs({data, batch, kBlocksPerChunk, KeyWords.Data(), firstChunk, 1, BaseFlags, Blake3::ChunkStart,
                    Blake3::ChunkEnd, holdBack ? held : nullptr},
                   chunkValues, CpuFeatures());
        if (holdBack) {
            // The chunk state of the last chunk after all but its last
            // block, and the value the chunk will have if it is not the root.
            ChunkState =
                TBlake3ChunkState::Create(KeyWords.Data(), firstChunk + static_cast<uint64_t>(batch - 1), BaseFlags);
            ChunkState.Record.Flags = BaseFlags; // its first block is compressed
            BytesToWords(held, 8, ChunkState.Record.ChainingValue);
            const uint8_t* lastBlock = data + batch * Blake3::ChunkLength - Blake3::BlockLength;
            std::memcpy(ChunkState.Buffer, lastBlock, Blake3::BlockLength);
            ChunkState.BufferPos = Blake3::BlockLength;
            ChunkState.ChunkByteCount = Blake3::ChunkLength;
            std::memcpy(ChunkValue, chunkValues + (batch - 1) * kCvBytes, kCvBytes);
            ChunkValueKnown = true;
        }
        MergeChunkValues(values, arrays.Work(), leading + (holdBack ? batch - 1 : batch), false);
        leading = 0;
        data += static_cast<size_t>(batch) * Blake3::ChunkLength;
        count -= batch;
    }
}

// The values of the chunks that follow the completed ones join the tree
// level by level. The values of a level wait in its stack entry, left to
// right from a left child, until kParallelPairs pairs (or, with `everyPair`,
// any pair) can be compressed in one parallel pass; an unpaired last value
// keeps waiting for its right sibling. The waiting values are written in
// front of the new ones, so `values` and `work` each need room for
// kMaxWaiting values before them, and for the parents after them.
void TBlake3::MergeChunkValues(uint8_t* values, uint8_t* work, int32_t count, bool everyPair)
{
    CompletedChunks += static_cast<uint64_t>(count);
    for (int32_t level = 0; level < StackDepth && (count > 0 || everyPair); ++level) {
        THashKitUInt32Array& entry = Stack[level];
        const int32_t waiting = Waiting[level];
        uint8_t* const first = values - waiting * kCvBytes;
        WordsToBytes(entry.Data(), 8 * waiting, first);
        count += waiting;
        const int32_t pairs = count >= 2 * kParallelPairs || everyPair ? count / 2 : 0;
        HashInputs({first, pairs, 1, KeyWords.Data(), 0, 0, BaseFlags | Blake3::Parent, 0, 0, nullptr}, work,
                   CpuFeatures());
        Waiting[level] = count - 2 * pairs;
        if (entry.Length() < 8 * Waiting[level])
            entry = THashKitUInt32Array(8 * kMaxWaiting);
        BytesToWords(first + 2 * pairs * kCvBytes, 8 * Waiting[level], entry.Data());
        count = pairs;
        std::swap(values, work);
    }
}

// The last chunk merged with the waiting subtrees, smallest first, each as
// the left child; the result is the root.
TBlake3Output TBlake3::RootOutput()
{
    // Once every waiting pair is merged, stack entry i holds a value while
    // bit i of the completed-chunk count is set.
    MergeArrays arrays;
    MergeChunkValues(arrays.Values(), arrays.Work(), 0, true);
    TBlake3Output output = ChunkState.Output();
    for (int32_t i = 0; i < 64 && (CompletedChunks >> i) != 0; ++i) {
        if ((CompletedChunks >> i) & 1) {
            uint32_t cv[8];
            ChainingValue(output, cv);
            output = Blake3ParentOutput(Stack[i].Data(), cv, KeyWords.Data(), BaseFlags);
        }
    }
    output.Flags |= Blake3::Root;
    return output;
}

Ref<IHashResult> TBlake3::TransformFinal()
{
    OutputReader.Record = RootOutput();
    TBytes digest(GetHashSize());
    OutputReader.Read(digest.Data(), 0, static_cast<uint64_t>(digest.Length()));
    const Ref<IHashResult> result(new THashResult(digest));
    Initialize();
    return result;
}

Ref<IHash> TBlake3::Clone()
{
    const Ref<TBlake3> clone(new TBlake3(GetHashSize(), KeyWords, BaseFlags, KeyWordsTag{}));
    clone->ChunkState = ChunkState;
    std::memcpy(clone->ChunkValue, ChunkValue, sizeof ChunkValue);
    clone->ChunkValueKnown = ChunkValueKnown;
    clone->OutputReader = OutputReader;
    clone->Stack = CloneMatrixUInt32(Stack);
    clone->CompletedChunks = CompletedChunks;
    std::copy(std::begin(Waiting), std::end(Waiting), std::begin(clone->Waiting));
    return FinishClone(clone);
}
