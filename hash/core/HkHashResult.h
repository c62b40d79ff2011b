// The digest of one message; nothing changes it after construction.
#pragma once

#include "hash/core/HkIHashResult.h"

namespace hkhashresult {
inline constexpr const char* SDifferingSizeOfByteArrayAndIntType =
    "The size of the byte array (%0:d) and integer type (%1:d) have to match.";
} // namespace hkhashresult

class THashResult : public TInterfacedObject, public virtual IHashResult {
public:
    // Keeps `hash` itself: the array is shared with the caller, not copied.
    explicit THashResult(const TBytes& hash);
    // 8 or 4 bytes holding `value` most significant byte first.
    explicit THashResult(uint64_t value);
    explicit THashResult(uint32_t value);

    TBytes GetBytes() override;
    uint8_t GetUInt8() override;
    uint16_t GetUInt16() override;
    uint32_t GetUInt32() override;
    int32_t GetInt32() override;
    uint64_t GetUInt64() override;
    std::string ToString(bool group = false) override;
    bool IsEqual(const Ref<IHashResult>& other) override;
    int32_t GetHashCode() override;

private:
    void RequireSize(int32_t size) const;

    const TBytes Hash;
};
