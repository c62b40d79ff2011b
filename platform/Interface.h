// Reference-counted interfaces in the COM style: every interface starts
// with QueryInterface (by GUID), AddRef and Release; an object lives as long
// as references to it are held, and callers hold interfaces through Ref<>.
#pragma once

#include "platform/ClassName.h"

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};

    // Reads the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
    static consteval TGUID Parse(const char (&text)[39])
    {
        TGUID guid;
        int32_t pos = 1;
        const auto hex = [&](int32_t digits) {
            uint32_t value = 0;
            for (int32_t i = 0; i < digits; ++i, ++pos) {
                if (text[pos] == '-')
                    ++pos;
                const char c = text[pos];
                const uint32_t digit = c >= '0' && c <= '9'   ? uint32_t(c - '0')
                                       : c >= 'A' && c <= 'F' ? uint32_t(c - 'A' + 10)
                                       : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
                                                              : throw "not a GUID digit";
                value = value * 16 + digit;
            }
            return value;
        };
        guid.D1 = hex(8);
        guid.D2 = static_cast<uint16_t>(hex(4));
        guid.D3 = static_cast<uint16_t>(hex(4));
        for (auto& byte : guid.D4)
            byte = static_cast<uint8_t>(hex(2));
        return guid;
    }

    friend constexpr bool operator==(const TGUID& a, const TGUID& b)
    {
        if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3)
            return false;
        for (int32_t i = 0; i < 8; ++i)
            if (a.D4[i] != b.D4[i])
                return false;
        return true;
    }

    std::string ToString() const;
};

inline constexpr int32_t S_OK_RESULT = 0;
inline constexpr int32_t E_NOINTERFACE_RESULT = static_cast<int32_t>(0x80004002u);

struct IInterface {
    static constexpr TGUID IID = TGUID::Parse("{00000000-0000-0000-C000-000000000046}");

    // Stores the object's `iid` interface in `*object` (with a reference
    // added) and returns 0, or stores null and returns E_NOINTERFACE.
    virtual int32_t QueryInterface(const TGUID& iid, void** object) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    virtual ~IInterface() = default;
};

// Makes QueryInterface know interface I by its IID.
using InterfaceCaster = void* (*)(IInterface*);
bool RegisterInterface(const TGUID& iid, InterfaceCaster caster);
template <class I>
bool RegisterInterface()
{
    return RegisterInterface(I::IID, [](IInterface* object) -> void* { return dynamic_cast<I*>(object); });
}

// The platform's reference-counted object: the count starts at 0 and the
// object destroys itself when the last reference is released.
class TInterfacedObject : public virtual IInterface {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;
    virtual ~TInterfacedObject();

    int32_t QueryInterface(const TGUID& iid, void** object) override;
    int32_t AddRef() override;
    int32_t Release() override;

    int32_t RefCount() const { return refCount_.load(std::memory_order_relaxed); }
    // The name of the object's class exactly as declared ("TMD5").
    std::string ClassName() const { return DemangledClassName(typeid(*this)); }

private:
    std::atomic<int32_t> refCount_{0};
};

// A counted reference to an interface (or to a reference-counted object).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) : object_(object) { Retain(); }
    Ref(const Ref& other) : object_(other.object_) { Retain(); }
    Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : object_(other.Get()) { Retain(); }
    ~Ref() { Drop(); }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.object_ == nullptr; }

    // Takes over a pointer whose reference was already added (QueryInterface's).
    static Ref Adopt(T* object)
    {
        Ref ref;
        ref.object_ = object;
        return ref;
    }

private:
    void Retain()
    {
        if (object_)
            object_->AddRef();
    }
    void Drop()
    {
        if (object_)
            object_->Release();
        object_ = nullptr;
    }

    T* object_ = nullptr;
};

// A new reference-counted object of class T, held from its first moment.
template <class T, class... Args>
Ref<T> MakeRef(Args&&... args)
{
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// Asks `source` for interface I: empty when the object does not support it.
template <class I, class T>
Ref<I> Supports(const Ref<T>& source)
{
    if (!source)
        return nullptr;
    void* found = nullptr;
    if (source->QueryInterface(I::IID, &found) != S_OK_RESULT)
        return nullptr;
    return Ref<I>::Adopt(static_cast<I*>(found));
}
