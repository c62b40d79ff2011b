// An optional value, used for the key length of the keyed hashes.
#pragma once

#include "hash/core/HkHashKitTypes.h"

#include <string>
#include <type_traits>

namespace hknullable {
inline constexpr const char* SGetNullValue = "Attempted to get a null value.";
inline constexpr const char* SUnsupportedType = "Unsupported Type: Only supports Integers, Int64, Floats and Strings.";
} // namespace hknullable

template <typename T>
struct Nullable {
    T Value{};
    std::string HasValue; // "I" when Value holds a value
    T DefaultValue{};
    std::string HasDefault; // "I" when DefaultValue holds a value

    static Nullable Create(T value)
    {
        Nullable n;
        n.Value = value;
        n.HasValue = "I";
        return n;
    }

    bool IsNull() const { return HasValue.empty(); }

    // The value, else the default value, else ENullReferenceHashKitException.
    T GetValue() const
    {
        CheckType();
        if (!HasValue.empty())
            return Value;
        if (!HasDefault.empty())
            return DefaultValue;
        throw ENullReferenceHashKitException(hknullable::SGetNullValue);
    }

private:
    static void CheckType()
    {
        if constexpr (!(std::is_integral_v<T> || std::is_floating_point_v<T> || std::is_same_v<T, std::string>))
            throw EUnsupportedTypeHashKitException(hknullable::SUnsupportedType);
    }
};
