// The BLAKE2s configuration and tree configuration, as their users see them.
#pragma once

#include "platform/DynArray.h"
#include "platform/Interface.h"

#include <cstdint>

// The virtual IInterface base gives a class that implements several interfaces a single shared
// IInterface subobject.
struct IBlake2SConfig : virtual IInterface {
    // Computed by TGUID::Parse during compilation, because the member is constexpr.
    static constexpr TGUID IID = TGUID::Parse("{C78DE94A-0290-467D-BE26-D0AD1639076C}");

    virtual TBytes GetPersonalisation() = 0;
    virtual void SetPersonalisation(const TBytes& value) = 0;
    virtual TBytes GetSalt() = 0;
    virtual void SetSalt(const TBytes& value) = 0;
    virtual TBytes GetKey() = 0;
    virtual void SetKey(const TBytes& value) = 0;
    // Unlike the tree config's byte-wide inner hash size, the hash size is an int32_t.
    virtual int32_t GetHashSize() = 0;
    virtual void SetHashSize(int32_t value) = 0;
    virtual Ref<IBlake2SConfig> Clone() = 0;
    virtual void Clear() = 0;
};

struct IBlake2STreeConfig : virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{93635D4F-7104-4E4A-BE9B-C608606F620F}");

    // Fan-out, depths and inner hash size fit in a byte, 0 to 255; leaf size is 32 bits and node
    // offset 64 bits.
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
    virtual Ref<IBlake2STreeConfig> Clone() = 0;
};

// These inline variables are defined once across all translation units that include the header, so
// each RegisterInterface call runs a single time during static initialization.
inline const bool IBlake2SConfigRegistered = RegisterInterface<IBlake2SConfig>();
inline const bool IBlake2STreeConfigRegistered = RegisterInterface<IBlake2STreeConfig>();
