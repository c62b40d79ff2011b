// Marker interfaces: a class declares them to say what it is.
#pragma once

#include "hash/core/HkIHash.h"

// Adds no methods to IHash: a class lists it only to carry this IID, and the next four tags work
// the same way.
struct IChecksum : virtual IHash {
    static constexpr TGUID IID = TGUID::Parse("{EF0885C5-D331-44D8-89CA-05409E20F76E}");
};
struct IHash32 : virtual IHash {
    static constexpr TGUID IID = TGUID::Parse("{004BBFDB-71B6-4C74-ABE8-88EC1777263D}");
};
struct IHash64 : virtual IHash {
    static constexpr TGUID IID = TGUID::Parse("{F0354E86-3BEC-4EBC-B17D-ABFC91C02997}");
};
struct IHash128 : virtual IHash {
    static constexpr TGUID IID = TGUID::Parse("{8DD14E37-DDD6-455C-A795-21A15C9E5376}");
};
struct ICryptoHash : virtual IHash {
    static constexpr TGUID IID = TGUID::Parse("{391E62CE-219D-4D33-A753-C32D63353685}");
};
// This tag and the two after it derive from IInterface, not IHash, so they add no hash methods
// either.
struct ITransformCore : virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{0C375CFF-B379-41B8-955F-A32E22991651}");
};
// TBlockHash inherits it virtually next to THash.
struct IBlockHash : virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{3B9A2D29-AC4E-44E4-92B1-6AF9A64DFF0A}");
};
// TMultipleTransformNonBlock inherits it virtually next to THash.
struct IMultipleTransformNonBlock : virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{7C7E8B14-DBC7-44A3-BB7C-B24E0BFAA09C}");
};

// Inline variables have one definition across the program, so each interface is registered once,
// during static initialisation.
inline const bool IChecksumRegistered = RegisterInterface<IChecksum>();
inline const bool IHash32Registered = RegisterInterface<IHash32>();
inline const bool IHash64Registered = RegisterInterface<IHash64>();
inline const bool IHash128Registered = RegisterInterface<IHash128>();
inline const bool ICryptoHashRegistered = RegisterInterface<ICryptoHash>();
inline const bool ITransformCoreRegistered = RegisterInterface<ITransformCore>();
inline const bool IBlockHashRegistered = RegisterInterface<IBlockHash>();
inline const bool IMultipleTransformNonBlockRegistered = RegisterInterface<IMultipleTransformNonBlock>();
