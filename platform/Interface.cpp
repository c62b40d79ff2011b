/*
 * A process-wide registry, guarded by a mutex, maps interface GUIDs to caster functions.
 * QueryInterface answers IInterface directly and any other GUID through its registered caster,
 * adding a reference on success. AddRef and Release keep an atomic count, and the object deletes
 * itself when Release brings the count to zero.
 */
#include "platform/Interface.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

struct Registration {
    TGUID iid;
    InterfaceCaster caster;
};

struct Registry {
    std::mutex lock;
    std::vector<Registration> entries;
};

Registry& Interfaces()
{
    // A function-local static is built on first use, so registering from static initializers does
    // not depend on initialization order.
    static Registry registry;
    return registry;
}

} // namespace

std::string TGUID::ToString() const
{
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3, D4[0], D4[1],
                  D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
    return text;
}

bool RegisterInterface(const TGUID& iid, InterfaceCaster caster)
{
    Registry& registry = Interfaces();
    std::lock_guard guard(registry.lock);
    // The first registration of a GUID wins; a repeat leaves it unchanged and still reports true.
    for (const auto& entry : registry.entries)
        if (entry.iid == iid)
            return true;
    registry.entries.push_back({iid, caster});
    return true;
}

TInterfacedObject::~TInterfacedObject() = default;

int32_t TInterfacedObject::QueryInterface(const TGUID& iid, void** object)
{
    *object = nullptr;
    IInterface* self = this;
    if (iid == IInterface::IID) {
        *object = self;
    } else {
        Registry& registry = Interfaces();
        std::lock_guard guard(registry.lock);
        for (const auto& entry : registry.entries)
            if (entry.iid == iid) {
                *object = entry.caster(self);
                break;
            }
    }
    if (*object == nullptr)
        return E_NOINTERFACE_RESULT;
    // The caller receives an owned reference, which Ref::Adopt takes over without adding another.
    AddRef();
    return S_OK_RESULT;
}

int32_t TInterfacedObject::AddRef() { return refCount_.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t TInterfacedObject::Release()
{
    // acq_rel ordering makes other holders' writes visible before the delete.
    const int32_t count = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        delete this;
    return count;
}
