// What the keyed checksums share: their key rule, and the way they feed
// input through a small buffer of their own.
#pragma once

#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/core/HkNullable.h"
#include "platform/DynArray.h"
#include "platform/Format.h"

#include <cstdint>
#include <cstring>

// False for an empty key, whose default the caller restores. A key of another
// length than `keyLength` raises EArgumentHashKitException with `message`
// formatted with `keyLength`, before the caller changes anything.
inline bool IsKeyToStore(const TBytes& key, int32_t keyLength, const char* message)
{
    if (key.Length() == 0)
        return false;
    if (key.Length() != keyLength)
        throw EArgumentHashKitException(Format(message, {keyLength}));
    return true;
}

// The key length that GetKeyLength reports. Nullable.Create would do, but
// GCC 12 warns falsely (-Wrestrict) about its assignment of "I" wherever it
// is inlined here; appending the marker says the same.
inline Nullable<int32_t> KeyLength(int32_t length)
{
    Nullable<int32_t> n;
    n.Value = length;
    n.HasValue.push_back('I');
    return n;
}

// A key word as the key bytes that GetKey hands out: least significant first.
inline TBytes KeyBytes(uint32_t key)
{
    TBytes bytes(4);
    WriteUInt32LE(bytes.Data(), 0, key);
    return bytes;
}

inline TBytes KeyBytes(uint64_t key)
{
    TBytes bytes(8);
    WriteUInt64LE(bytes.Data(), 0, key);
    return bytes;
}

// Feeds `length` bytes at `p` in units of `Unit` bytes: first completes the
// unit waiting in `buffer` (holding `buffered` bytes), then hands the whole
// units straight from the input to process(address, count), and keeps the
// remaining bytes in `buffer`. Whole units are never copied.
template <int32_t Unit, class Process>
void FeedUnits(uint8_t* buffer, int32_t& buffered, const uint8_t* p, int32_t length, Process process)
{
    if (length == 0)
        return;
    if (buffered > 0) {
        const int32_t taken = length < Unit - buffered ? length : Unit - buffered;
        std::memcpy(buffer + buffered, p, static_cast<size_t>(taken));
        buffered += taken;
        p += taken;
        length -= taken;
        if (buffered < Unit)
            return;
        process(static_cast<const uint8_t*>(buffer), 1);
        buffered = 0;
    }
    const int32_t units = length / Unit;
    if (units > 0)
        process(p, units);
    const int32_t rest = length - units * Unit;
    if (rest > 0)
        std::memcpy(buffer, p + units * Unit, static_cast<size_t>(rest));
    buffered = rest;
}
