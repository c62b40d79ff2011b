// What every hash algorithm is to its users.
#pragma once

#include "hash/core/HkIHashResult.h"
#include "hash/core/HkNullable.h"
#include "platform/DynArray.h"
#include "platform/Encoding.h"
#include "platform/Interface.h"
#include "platform/Stream.h"

#include <cstdint>
#include <string>

struct IHash : virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{E91711E1-FD37-4AFD-875A-DD122470D269}");

    virtual int32_t GetBlockSize() = 0;
    virtual int32_t GetHashSize() = 0;
    virtual int32_t GetBufferSize() = 0;
    virtual void SetBufferSize(int32_t value) = 0;
    // The class's name. THash answers the C++ type name exactly as declared
    // (a TMD5 object answers "TMD5"); the families whose objects differ by
    // construction arguments add them: "TBlake2B_256", "TBlake3_256",
    // "TSnefru_8_128", "TTiger_5_192" (passes, then bits). Nothing the
    // program shows or stores depends on it; what does: the message of
    // THash::Clone's ENotImplementedHashKitException, and in the tests the
    // class's row in tests/support/HashClasses.cpp and its name in
    // tests/app/CatalogueTest.cpp, which are found by it, and the known-answer
    // file tests/vectors/<type name>.txt, registered under the type name
    // (QUARIX_REGISTER_HASH). Renaming a class renames all of these with it.
    virtual std::string GetName() = 0;
    virtual void Initialize() = 0;
    virtual void TransformString(const std::string& text, const TEncoding* encoding) = 0;
    virtual void TransformBytes(const TBytes& data) = 0;
    virtual void TransformBytes(const TBytes& data, int32_t index) = 0;
    virtual void TransformBytes(const TBytes& data, int32_t index, int32_t length) = 0;
    virtual void TransformUntyped(const void* data, int64_t length) = 0;
    // Length -1 means to the end of the stream.
    virtual void TransformStream(TStream* stream, int64_t length) = 0;
    virtual void TransformFile(const std::string& fileName, int64_t from, int64_t length) = 0;
    virtual Ref<IHashResult> TransformFinal() = 0;
    virtual Ref<IHashResult> ComputeString(const std::string& text, const TEncoding* encoding) = 0;
    virtual Ref<IHashResult> ComputeBytes(const TBytes& data) = 0;
    virtual Ref<IHashResult> ComputeUntyped(const void* data, int64_t length) = 0;
    virtual Ref<IHashResult> ComputeStream(TStream* stream, int64_t length) = 0;
    virtual Ref<IHashResult> ComputeFile(const std::string& fileName, int64_t from, int64_t length) = 0;
    virtual Ref<IHash> Clone() = 0;
};

struct IHashWithKey : virtual IHash {
    static constexpr TGUID IID = TGUID::Parse("{D38AE885-651F-4F15-BF90-5B64A0F24E49}");

    virtual TBytes GetKey() = 0;
    virtual void SetKey(const TBytes& value) = 0;
    virtual Nullable<int32_t> GetKeyLength() = 0;
};

inline const bool IHashRegistered = RegisterInterface<IHash>();
inline const bool IHashWithKeyRegistered = RegisterInterface<IHashWithKey>();
