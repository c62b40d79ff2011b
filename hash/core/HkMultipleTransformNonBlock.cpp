#include "hash/core/HkMultipleTransformNonBlock.h"

#include "hash/core/HkHashKitTypes.h"
#include "platform/Format.h"

#include <cstdint>
#include <limits>
#include <new>

TMultipleTransformNonBlock::TMultipleTransformNonBlock(int32_t hashSize, int32_t blockSize)
    : THash(hashSize, blockSize), Buffer(std::make_unique<TMemoryStream>())
{
}

TMultipleTransformNonBlock::~TMultipleTransformNonBlock() = default;

namespace {
// Up to this much memory stays with the object for its next message: fresh
// memory costs more to fault in than to hash. Larger buffers go back.
constexpr int64_t kKeptCapacity = 4 * 1024 * 1024;
constexpr int64_t kLargestMessage = std::numeric_limits<int32_t>::max();

[[noreturn]] void RaiseMessageTooLarge(int64_t size)
{
    throw EArgumentOutOfRangeHashKitException(Format(hkmultipletransformnonblock::SMessageTooLarge, {size}));
}

[[noreturn]] void RaiseOutOfMemory(int64_t size)
{
    throw EHashKitException(Format(hkmultipletransformnonblock::SOutOfMemory, {size}));
}
} // namespace

void TMultipleTransformNonBlock::Initialize()
{
    if (Buffer->Capacity() > kKeptCapacity)
        Buffer->Clear();
    else
        Buffer->SetSize(0);
}

void TMultipleTransformNonBlock::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    Append(data.Data() + index, length);
}

void TMultipleTransformNonBlock::Append(const uint8_t* data, int32_t length)
{
    // A byte array holds at most 2^31 - 1 bytes: refuse more instead of cutting it.
    const int64_t size = Buffer->GetSize();
    if (length > kLargestMessage - size)
        RaiseMessageTooLarge(size + int64_t{length});
    try {
        Buffer->WriteBuffer(data, length);
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(size + int64_t{length});
    }
}

bool TMultipleTransformNonBlock::PrepareToFeed(int64_t count, bool)
{
    // Refused before anything is read, and room for the rest made at once:
    // growing step by step could need the old and the new memory together.
    const int64_t total = Buffer->GetSize() + count;
    if (count > kLargestMessage - Buffer->GetSize())
        RaiseMessageTooLarge(total);
    try {
        Buffer->Reserve(total);
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(total);
    }
    return false;
}

TBytes TMultipleTransformNonBlock::Aggregate()
{
    return TBytes::View(const_cast<uint8_t*>(Buffer->Memory()), static_cast<int32_t>(Buffer->GetSize()));
}

void TMultipleTransformNonBlock::CopyCollectedInto(TMultipleTransformNonBlock& clone)
{
    clone.Append(Buffer->Memory(), static_cast<int32_t>(Buffer->GetSize()));
}

Ref<IHashResult> TMultipleTransformNonBlock::TransformFinal()
{
    const TBytes bytes = Aggregate();
    Ref<IHashResult> result = ComputeAggregatedBytes(bytes);
    Initialize();
    return result;
}

Ref<IHashResult> TMultipleTransformNonBlock::ComputeBytes(const TBytes& data)
{
    Initialize();
    return ComputeAggregatedBytes(data);
}
