// The immutable digest that finishing a message yields.
#pragma once

#include "platform/DynArray.h"
#include "platform/Interface.h"

#include <cstdint>
#include <string>

struct IHashResult : virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{A467E23D-DBC4-41CC-848D-7267476430C1}");

    virtual TBytes GetBytes() = 0;
    virtual uint8_t GetUInt8() = 0;
    virtual uint16_t GetUInt16() = 0;
    virtual uint32_t GetUInt32() = 0;
    virtual int32_t GetInt32() = 0;
    virtual uint64_t GetUInt64() = 0;
    // Upper-case hexadecimal, with "-" between bytes when `group` is true.
    virtual std::string ToString(bool group = false) = 0;
    virtual bool IsEqual(const Ref<IHashResult>& other) = 0;
    virtual int32_t GetHashCode() = 0;
};

inline const bool IHashResultRegistered = RegisterInterface<IHashResult>();
