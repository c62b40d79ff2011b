// Systems without a registry keep the keys in the memory of the process:
// enough for the program's logic and its tests, gone when it ends.
#include "platform/Registry.h"

#include "platform/AsciiText.h"
#include "platform/Format.h"

#include <map>
#include <mutex>

// Records only whether a key is open; the values themselves live in the shared store.
struct TRegistry::Key {
    bool open = false;
};

namespace {

// One store serves every TRegistry in the process. Each method holds its mutex for the whole call.
struct Store {
    std::mutex mutex;
    // Full key path in lower case ("2147483648\*\shell") -> values.
    std::map<std::string, std::map<std::string, std::string>> keys;
};

Store& TheStore()
{
    // A function-local static is built on first use, and C++11 makes that initialisation
    // thread-safe.
    static Store store;
    return store;
}

// Strips one leading backslash and all trailing ones; for example, "\Software\X\\" becomes
// "Software\X".
std::string Trimmed(const std::string& path)
{
    std::string name = path;
    if (!name.empty() && name.front() == '\\')
        name.erase(0, 1);
    while (!name.empty() && name.back() == '\\')
        name.pop_back();
    return name;
}

} // namespace

TRegistry::TRegistry(uint32_t access) : access_(access), current_(std::make_unique<Key>()) {}

TRegistry::~TRegistry() { CloseKey(); }

namespace {

// The key is the root as a decimal number, then the current key when the path is relative and a
// key is open, then the trimmed path, all lower-cased so that lookups ignore ASCII case. Example:
// root 2147483648 with current key "*" and path "shell" gives "2147483648\*\shell", while path
// "\shell" gives "2147483648\shell".
std::string FullPath(uintptr_t root, const std::string& current, bool open, const std::string& path)
{
    const bool relative = path.empty() || path.front() != '\\';
    std::string full = std::to_string(root);
    if (relative && open && !current.empty())
        full += "\\" + current;
    const std::string name = Trimmed(path);
    if (!name.empty())
        full += "\\" + name;
    return LowerCaseAscii(full);
}

} // namespace

bool TRegistry::KeyExists(const std::string& path)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.keys.count(FullPath(rootKey_, currentPath_, current_->open, path)) != 0;
}

bool TRegistry::OpenKey(const std::string& path, bool canCreate)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const std::string full = FullPath(rootKey_, currentPath_, current_->open, path);
    if (store.keys.count(full) == 0) {
        if (!canCreate)
            return false;
        // Creating a key also adds every prefix of it. Creating "2147483648\a\b" therefore also
        // makes "2147483648" and "2147483648\a", which then exist for KeyExists and for OpenKey
        // without canCreate.
        for (size_t cut = full.find('\\'); cut != std::string::npos; cut = full.find('\\', cut + 1))
            store.keys[full.substr(0, cut)];
        store.keys[full];
    }
    // The root is dropped from the stored path, because FullPath puts rootKey_ in front again.
    // Opening the root alone leaves an empty path.
    currentPath_ = full.substr(full.find('\\') == std::string::npos ? full.size() : full.find('\\') + 1);
    current_->open = true;
    (void)access_;
    return true;
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (!current_->open)
        throw ERegistryException(Format(SRegSetDataFailed, {name}));
    // Value names are lower-cased, so ReadString ignores their case. operator[] recreates the key
    // if it has gone from the store.
    store.keys[FullPath(rootKey_, currentPath_, true, "")][LowerCaseAscii(name)] = value;
}

std::string TRegistry::ReadString(const std::string& name)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto key = store.keys.find(FullPath(rootKey_, currentPath_, current_->open, ""));
    // A closed or missing key reads as an empty string, the same as a missing value, and raises no
    // error.
    if (!current_->open || key == store.keys.end())
        return std::string();
    const auto value = key->second.find(LowerCaseAscii(name));
    return value == key->second.end() ? std::string() : value->second;
}

bool TRegistry::DeleteKey(const std::string& path)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const std::string full = FullPath(rootKey_, currentPath_, current_->open, path);
    const auto key = store.keys.find(full);
    if (key == store.keys.end())
        return false;
    // The map is sorted, so any subkey sorts at or after full + "\". lower_bound therefore finds
    // one if it exists. A deleted key's values go with it.
    const auto below = store.keys.lower_bound(full + "\\");
    if (below != store.keys.end() && below->first.starts_with(full + "\\"))
        return false; // a key with subkeys stays
    store.keys.erase(key);
    return true;
}

void TRegistry::CloseKey()
{
    if (current_)
        current_->open = false;
    // With the path cleared and the key closed, the next relative path is taken from the root.
    currentPath_.clear();
}
