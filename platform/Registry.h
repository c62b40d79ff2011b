// The system registry: keys below a root key, string values, deletion.
// Paths use "\" between keys; a path not starting with "\" is taken below
// the key that is open, or below the root when none is.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string>

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* SRegSetDataFailed = "Failed to set data for '%s'";

// Root keys and access masks with their Windows values.
inline constexpr uintptr_t HKEY_CLASSES_ROOT_KEY = 0x80000000u;
inline constexpr uintptr_t HKEY_CURRENT_USER_KEY = 0x80000001u;
inline constexpr uint32_t KEY_ALL_ACCESS_MASK = 0xF003F;
inline constexpr uint32_t KEY_WRITE_MASK = 0x20006;

class TRegistry {
public:
    explicit TRegistry(uint32_t access);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    void SetRootKey(uintptr_t rootKey);
    // Changes are written through at once when lazy writing is off.
    void SetLazyWrite(bool lazy) { lazyWrite_ = lazy; }

    bool KeyExists(const std::string& path);
    // Makes `path` the open key, creating it (and keys above it) when asked;
    // false when it cannot be opened or created.
    bool OpenKey(const std::string& path, bool canCreate);
    // Writes a string value of the open key (the empty name is the default
    // value); raises ERegistryException when it cannot.
    void WriteString(const std::string& name, const std::string& value);
    // A string value of the open key; empty when it is missing.
    std::string ReadString(const std::string& name);
    // Deletes a key without subkeys; false when it cannot.
    bool DeleteKey(const std::string& path);
    void CloseKey();

private:
    struct Key;
    uint32_t access_;
    uintptr_t rootKey_ = HKEY_CURRENT_USER_KEY;
    bool lazyWrite_ = true;
    std::string currentPath_;
    std::unique_ptr<Key> current_;
};
