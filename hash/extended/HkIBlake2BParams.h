// The BLAKE2b configuration and tree configuration, as their users see them.
#pragma once

#include "platform/DynArray.h"
#include "platform/Interface.h"

#include <cstdint>

// Declared with a virtual IInterface base, so a class implementing this and other interfaces
// carries one shared IInterface subobject.
struct IBlake2BConfig : virtual IInterface {
    // Being constexpr, the identifier is computed by TGUID::Parse at compile time.
    static constexpr TGUID IID = TGUID::Parse("{176861A3-B06E-4CA3-A1BB-DDEAFF40BFE1}");

    virtual TBytes GetPersonalisation() = 0;
    virtual void SetPersonalisation(const TBytes& value) = 0;
    virtual TBytes GetSalt() = 0;
    virtual void SetSalt(const TBytes& value) = 0;
    virtual TBytes GetKey() = 0;
    virtual void SetKey(const TBytes& value) = 0;
    // The hash size is a full int32_t here, while the tree config's inner hash size is a single
    // byte.
    virtual int32_t GetHashSize() = 0;
    virtual void SetHashSize(int32_t value) = 0;
    virtual Ref<IBlake2BConfig> Clone() = 0;
    virtual void Clear() = 0;
};

struct IBlake2BTreeConfig : virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{3EFB1A70-4478-4375-BAF6-EF17B3673DA8}");

    // The byte-wide tree fields take 0 to 255; leaf size and node offset are 32 and 64 bits wide.
    virtual uint8_t GetFanOut() = 0;
    virtual void SetFanOut(uint8_t value) = 0;
    virtual uint8_t GetMaxDepth() = 0;
    virtual void SetMaxDepth(uint8_t value) = 0;
    virtual uint8_t GetNodeDepth() = 0;
    virtual void SetNodeDepth(uint8_t value) = 0;
    virtual uint8_t GetInnerHashSize() = 0;
    virtual void SetInnerHashSize(uint8_t value) = 0;
    virtual uint32_t GetLeafSize() = 0;
    virtual void SetLeafSize(uint32_t value) = 0;
    virtual uint64_t GetNodeOffset() = 0;
    virtual void SetNodeOffset(uint64_t value) = 0;
    virtual bool GetIsLastNode() = 0;
    virtual void SetIsLastNode(bool value) = 0;
    virtual Ref<IBlake2BTreeConfig> Clone() = 0;
};

// An inline variable has one definition across every translation unit that includes this header,
// so each registration call runs once during static initialization.
inline const bool IBlake2BConfigRegistered = RegisterInterface<IBlake2BConfig>();
inline const bool IBlake2BTreeConfigRegistered = RegisterInterface<IBlake2BTreeConfig>();
