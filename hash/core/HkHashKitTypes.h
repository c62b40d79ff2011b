// The hash library's shared types: its exception classes and its arrays.
#pragma once

#include "platform/DynArray.h"
#include "platform/Exception.h"

#include <cstdint>

class EHashKitException : public Exception {
public:
    using Exception::Exception;
    ~EHashKitException() override;
};

#define HK_DECLARE_EXCEPTION(Name)                                                                                     \
    class Name : public EHashKitException {                                                                            \
    public:                                                                                                            \
        using EHashKitException::EHashKitException;                                                                    \
    }

HK_DECLARE_EXCEPTION(EArgumentHashKitException);
HK_DECLARE_EXCEPTION(EArgumentInvalidHashKitException);
HK_DECLARE_EXCEPTION(EArgumentNilHashKitException);
HK_DECLARE_EXCEPTION(EArgumentOutOfRangeHashKitException);
HK_DECLARE_EXCEPTION(EIndexOutOfRangeHashKitException);
HK_DECLARE_EXCEPTION(EInvalidOperationHashKitException);
HK_DECLARE_EXCEPTION(ENotImplementedHashKitException);
HK_DECLARE_EXCEPTION(ENullReferenceHashKitException);
HK_DECLARE_EXCEPTION(EUnsupportedTypeHashKitException);

#undef HK_DECLARE_EXCEPTION

using THashKitUInt32Array = TDynArray<uint32_t>;
using THashKitUInt64Array = TDynArray<uint64_t>;
using THashKitCharArray = TDynArray<char>;
using THashKitMatrixByteArray = TDynArray<TBytes>;
using THashKitMatrixUInt32Array = TDynArray<THashKitUInt32Array>;
using THashKitMatrixUInt64Array = TDynArray<THashKitUInt64Array>;

// The library's start-up step: the runtime's default code page for 8-bit
// strings and its code page for file names both become UTF-8. It runs once
// during static initialisation; calling it again changes nothing.
void InitUtf8CodePages();
