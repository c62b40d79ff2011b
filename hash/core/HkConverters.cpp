/*
 * Turns byte arrays into upper-case hex text, dash-separated or plain, converts between text and
 * bytes through a TEncoding, and copies 32- or 64-bit words between buffers in big- or
 * little-endian order. Range errors become the library's out-of-range exception carrying the
 * length, the start and the array length. The endian copies choose a plain copy or a byte swap at
 * compile time from the host's byte order. Swapping takes a whole-word path when both ends are
 * word-aligned and the length is whole words, and a byte-by-byte path otherwise.
 */
#include "hash/core/HkConverters.h"

#include "hash/core/HkHashKitTypes.h"
#include "platform/Format.h"

#include <cstdint>

namespace {

[[noreturn]] void RaiseRangeOutsideArray(const TBytes& data, int64_t start, int64_t length)
{
    throw EArgumentOutOfRangeHashKitException(
        Format(hkconverters::SRangeOutsideArray, {length, start, int64_t{data.Length()}}));
}

} // namespace

std::string BytesToDashedHex(const TBytes& data, int32_t start, int32_t length)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // A non-positive length returns empty text before any range check, so a bad start then goes
    // unreported.
    if (length <= 0)
        return {};
    // Written as start > Length - length so that start + length is never formed and cannot
    // overflow. For an array of 4, start 2 with length 3 fails, since 2 > 1.
    if (start < 0 || start > data.Length() - length)
        RaiseRangeOutsideArray(data, start, length);
    // Three characters per byte, counted in 64 bits.
    const int64_t textLength = int64_t{length} * 3;
    if (textLength > INT32_MAX)
        throw EArgumentOutOfRangeHashKitException(Format(hkconverters::SHexTextTooLong, {length, INT32_MAX}));
    THashKitCharArray chars(static_cast<int32_t>(textLength));
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = data[start + i];
        chars[3 * i] = digits[b >> 4];
        chars[3 * i + 1] = digits[b & 15];
        chars[3 * i + 2] = '-';
    }
    // Drops the trailing dash: bytes AB 01 fill "AB-01-" and return "AB-01".
    return std::string(chars.Data(), static_cast<size_t>(textLength - 1));
}

std::string BytesToDashedHex(const TBytes& data) { return BytesToDashedHex(data, 0, data.Length()); }

std::string BytesToDashedHex(const TBytes& data, int32_t start)
{
    // In 64 bits: for the most negative starts the length to the end exceeds 32.
    const int64_t length = int64_t{data.Length()} - start;
    // A start past the end gives a negative length, which the main overload turns into empty text;
    // a negative start fails the main overload's range check.
    if (length > INT32_MAX)
        RaiseRangeOutsideArray(data, start, length);
    return BytesToDashedHex(data, start, static_cast<int32_t>(length));
}

std::string BytesToHexString(const TBytes& data, bool group)
{
    std::string text = BytesToDashedHex(data); // its digits are upper case already
    // A single byte has no dash, so the erase is skipped for it.
    if (!group && data.Length() != 1)
        std::erase(text, '-');
    return text;
}

TBytes StringToBytes(const std::string& text, const TEncoding* encoding)
{
    if (encoding == nullptr)
        throw EArgumentNilHashKitException(hkconverters::SAEncodingNilError);
    // An EEncodingError from the encoding is rethrown as the library's out-of-range exception
    // naming the encoding.
    try {
        return encoding->GetBytes(text);
    } catch (const EEncodingError&) {
        // The platform's refusal, as the library reports it.
        throw EArgumentOutOfRangeHashKitException(
            Format(hkconverters::STextTooLong, {INT32_MAX, encoding->EncodingName()}));
    }
}

std::string BytesToString(const TBytes& data, const TEncoding* encoding)
{
    if (encoding == nullptr)
        throw EArgumentNilHashKitException(hkconverters::SAEncodingNilError);
    return encoding->GetString(data);
}

namespace {

bool Aligned(const void* address, int32_t index, uintptr_t size)
{
    // size must be a power of two for the mask to test alignment: for size 8, the low three bits
    // of address plus index must be zero.
    return ((reinterpret_cast<uintptr_t>(address) + static_cast<uintptr_t>(index)) & (size - 1)) == 0;
}

template <typename Word>
void SwapCopy(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex, int32_t length)
{
    constexpr int32_t size = sizeof(Word);
    const auto* src = static_cast<const uint8_t*>(source) + sourceIndex;
    auto* dst = static_cast<uint8_t*>(destination) + destinationIndex;
    // Each word is moved through memcpy and byte-swapped whole.
    if (Aligned(source, sourceIndex, size) && Aligned(destination, destinationIndex, size) && length % size == 0) {
        for (int32_t k = 0; k < length; k += size) {
            Word w;
            std::memcpy(&w, src + k, size);
            if constexpr (size == 4)
                w = __builtin_bswap32(w);
            else
                w = __builtin_bswap64(w);
            std::memcpy(dst + k, &w, size);
        }
        return;
    }
    // k ^ (size - 1) reverses the bytes within each word: for size 4, source bytes 0, 1, 2, 3 and
    // 4 land at 3, 2, 1, 0 and 7.
    for (int32_t k = 0; k < length; ++k)
        dst[k ^ (size - 1)] = src[k];
}

void PlainCopy(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex, int32_t length)
{
    // Uses memmove, so the source and destination ranges may overlap.
    if (length > 0)
        std::memmove(static_cast<uint8_t*>(destination) + destinationIndex,
                     static_cast<const uint8_t*>(source) + sourceIndex, static_cast<size_t>(length));
}

} // namespace

void SwapCopyUInt32(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                    int32_t length)
{
    SwapCopy<uint32_t>(source, sourceIndex, destination, destinationIndex, length);
}

void SwapCopyUInt64(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                    int32_t length)
{
    SwapCopy<uint64_t>(source, sourceIndex, destination, destinationIndex, length);
}

void CopyBigEndian32(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                     int32_t length)
{
    // Big-endian order is the host's own order on a big-endian host, so only little-endian hosts
    // swap.
    if constexpr (std::endian::native == std::endian::little)
        SwapCopyUInt32(source, sourceIndex, destination, destinationIndex, length);
    else
        PlainCopy(source, sourceIndex, destination, destinationIndex, length);
}

void CopyBigEndian64(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                     int32_t length)
{
    if constexpr (std::endian::native == std::endian::little)
        SwapCopyUInt64(source, sourceIndex, destination, destinationIndex, length);
    else
        PlainCopy(source, sourceIndex, destination, destinationIndex, length);
}

void CopyLittleEndian32(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                        int32_t length)
{
    if constexpr (std::endian::native == std::endian::little)
        PlainCopy(source, sourceIndex, destination, destinationIndex, length);
    else
        SwapCopyUInt32(source, sourceIndex, destination, destinationIndex, length);
}

void CopyLittleEndian64(const void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex,
                        int32_t length)
{
    if constexpr (std::endian::native == std::endian::little)
        PlainCopy(source, sourceIndex, destination, destinationIndex, length);
    else
        SwapCopyUInt64(source, sourceIndex, destination, destinationIndex, length);
}
