/*
 * Wraps one digest's bytes and reads them back as bytes, hexadecimal text or a big-endian integer.
 * Each integer getter first has RequireSize check that the array is exactly that type's width, so
 * values stored by the integer constructors read back unchanged.
 */
#include "hash/core/HkHashResult.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/Base64.h"
#include "platform/Format.h"

#include <bit>

namespace {
// Fills from the last byte backwards, shifting 8 bits each step: 0x0102 with size 4 gives 00 00 01
// 02.
TBytes BigEndianBytes(uint64_t value, int32_t size)
{
    TBytes bytes(size);
    for (int32_t i = size - 1; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<uint8_t>(value);
    return bytes;
}
} // namespace

THashResult::THashResult(const TBytes& hash) : Hash(hash) {}
THashResult::THashResult(uint64_t value) : Hash(BigEndianBytes(value, 8)) {}
THashResult::THashResult(uint32_t value) : Hash(BigEndianBytes(value, 4)) {}

TBytes THashResult::GetBytes() { return Hash; }

// An 8-byte digest read with GetUInt32 throws, naming 8 and 4.
void THashResult::RequireSize(int32_t size) const
{
    if (Hash.Length() != size)
        throw EInvalidOperationHashKitException(
            Format(hkhashresult::SDifferingSizeOfByteArrayAndIntType, {int64_t{Hash.Length()}, int64_t{size}}));
}

uint8_t THashResult::GetUInt8()
{
    RequireSize(1);
    return Hash[0];
}

uint16_t THashResult::GetUInt16()
{
    RequireSize(2);
    return static_cast<uint16_t>((Hash[0] << 8) | Hash[1]);
}

uint32_t THashResult::GetUInt32()
{
    RequireSize(4);
    return ReadUInt32BE(Hash.Data(), 0);
}

int32_t THashResult::GetInt32()
{
    RequireSize(4);
    return static_cast<int32_t>(ReadUInt32BE(Hash.Data(), 0));
}

uint64_t THashResult::GetUInt64()
{
    RequireSize(8);
    return ReadUInt64BE(Hash.Data(), 0);
}

std::string THashResult::ToString(bool group) { return BytesToHexString(Hash, group); }

// A null other is unequal rather than an error.
bool THashResult::IsEqual(const Ref<IHashResult>& other) { return other && ConstantTimeEqual(other->GetBytes(), Hash); }

// Takes the Base64 form of the digest's UTF-8 round trip, upper-cases its letters, then folds in
// each character with a left rotation of 5 and an xor.
int32_t THashResult::GetHashCode()
{
    const std::string text = BytesToString(Hash, TEncoding::UTF8());
    std::string code = EncodeBase64(TEncoding::UTF8()->GetBytes(text));
    for (char& c : code)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    uint32_t h = 0;
    for (const char c : code)
        h = std::rotl(h, 5) ^ static_cast<uint8_t>(c);
    return static_cast<int32_t>(h);
}
