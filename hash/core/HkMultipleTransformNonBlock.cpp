#include "hash/core/HkMultipleTransformNonBlock.h"

#include "hash/core/HkHashKitTypes.h"
#include "platform/Format.h"

#include <cstdint>
#include <limits>

TMultipleTransformNonBlock::TMultipleTransformNonBlock(int32_t hashSize, int32_t blockSize)
    : THash(hashSize, blockSize), Buffer(std::make_unique<TMemoryStream>())
{
}

TMultipleTransformNonBlock::~TMultipleTransformNonBlock() = default;

void TMultipleTransformNonBlock::Initialize()
{
    Buffer->Clear();
    Buffer->SetSize(0);
}

void TMultipleTransformNonBlock::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    // A byte array holds at most 2^31 - 1 bytes: refuse more instead of cutting it.
    const int64_t size = Buffer->GetSize();
    if (length > std::numeric_limits<int32_t>::max() - size)
        throw EArgumentOutOfRangeHashKitException(
            Format(hkmultipletransformnonblock::SMessageTooLarge, {size + int64_t{length}}));
    Buffer->WriteBuffer(data.Data() + index, length);
}

TBytes TMultipleTransformNonBlock::Aggregate()
{
    const auto size = static_cast<int32_t>(Buffer->GetSize());
    if (size == 0)
        return {};
    TBytes bytes(size);
    Buffer->SetPosition(0);
    Buffer->ReadBuffer(bytes.Data(), size);
    return bytes;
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
