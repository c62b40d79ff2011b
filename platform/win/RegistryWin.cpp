/*
 * Implements TRegistry over the Win32 registry API, with one open key at a time kept in a private
 * Key. A path starting with "\" is taken from the root key; any other path starts from the open
 * key, or from the root when no key is open. OpenKey replaces the current key only after the new
 * one has opened, and CloseKey flushes it unless lazyWrite_ is set. Values are written as REG_SZ
 * strings and only REG_SZ strings are read, with an empty name meaning the key's default value.
 */
#include "platform/Registry.h"

#include "platform/Format.h"
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"

struct TRegistry::Key {
    HKEY handle = nullptr;
};

namespace {

// The root key is stored as an integer and cast back to a handle.
HKEY RootHandle(uintptr_t rootKey) { return reinterpret_cast<HKEY>(rootKey); }

// The path without the leading "\" that marks it absolute and without a
// trailing "\", which the registry functions do not expect.
std::wstring KeyName(const std::string& path)
{
    // For example, "\Software\X\\" becomes "Software\X".
    std::string name = path;
    if (!name.empty() && name.front() == '\\')
        name.erase(0, 1);
    while (!name.empty() && name.back() == '\\')
        name.pop_back();
    return Utf8ToWide(name);
}

} // namespace

TRegistry::TRegistry(uint32_t access) : access_(access), current_(std::make_unique<Key>()) {}

TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::KeyExists(const std::string& path)
{
    const bool relative = path.empty() || path.front() != '\\';
    // With no key open, a relative path also starts at the root key.
    HKEY base = relative && current_->handle ? current_->handle : RootHandle(rootKey_);
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(base, KeyName(path).c_str(), 0, access_, &key);
    if (status != ERROR_SUCCESS)
        // A write-only mask may not open the key; asking only whether it is there needs read rights.
        status = RegOpenKeyExW(base, KeyName(path).c_str(), 0, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS)
        return false;
    // The key was opened only to test that it exists, so it is closed at once.
    RegCloseKey(key);
    return true;
}

bool TRegistry::OpenKey(const std::string& path, bool canCreate)
{
    const bool relative = path.empty() || path.front() != '\\';
    HKEY base = relative && current_->handle ? current_->handle : RootHandle(rootKey_);
    HKEY key = nullptr;
    const std::wstring name = KeyName(path);
    // With canCreate, missing keys along the path are made, and an existing key is simply opened.
    const LSTATUS status = canCreate ? RegCreateKeyExW(base, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                                                       nullptr, &key, nullptr)
                                     : RegOpenKeyExW(base, name.c_str(), 0, access_, &key);
    if (status != ERROR_SUCCESS)
        return false;
    // The new path is built before CloseKey, which clears currentPath_. Opening "A" and then "B"
    // gives "A\B".
    const std::string newPath = relative && current_->handle ? currentPath_ + "\\" + path : path;
    // The old key is closed only after the new one has opened, so a failed open leaves the current
    // key in place.
    CloseKey();
    current_->handle = key;
    currentPath_ = newPath;
    return true;
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    const std::wstring data = Utf8ToWide(value);
    const std::wstring wideName = Utf8ToWide(name);
    // With no key open the write fails and throws. Otherwise the size is in bytes and counts the
    // terminating null: "ab" gives 6.
    const LSTATUS status = current_->handle == nullptr
                               ? ERROR_INVALID_HANDLE
                               : RegSetValueExW(current_->handle, name.empty() ? nullptr : wideName.c_str(), 0, REG_SZ,
                                                reinterpret_cast<const BYTE*>(data.c_str()),
                                                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        throw ERegistryException(Format(SRegSetDataFailed, {name}));
    // Unless lazyWrite_ is set, each write is flushed at once.
    if (!lazyWrite_)
        RegFlushKey(current_->handle);
}

std::string TRegistry::ReadString(const std::string& name)
{
    if (current_->handle == nullptr)
        return std::string();
    const std::wstring wideName = Utf8ToWide(name);
    const wchar_t* valueName = name.empty() ? nullptr : wideName.c_str();
    DWORD type = 0;
    DWORD size = 0;
    // A missing value, or one of any type other than REG_SZ, gives an empty string.
    if (RegQueryValueExW(current_->handle, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::string();
    // One extra character guarantees a terminator even if the stored data lacks one, and wcsnlen
    // then cuts at the first null.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(current_->handle, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return std::string();
    data.resize(wcsnlen(data.c_str(), data.size()));
    return WideToUtf8(data);
}

bool TRegistry::DeleteKey(const std::string& path)
{
    const bool relative = path.empty() || path.front() != '\\';
    HKEY base = relative && current_->handle ? current_->handle : RootHandle(rootKey_);
    // Uses the same base rule as OpenKey. RegDeleteKeyW fails on a key that still has subkeys.
    const bool deleted = RegDeleteKeyW(base, KeyName(path).c_str()) == ERROR_SUCCESS;
    if (deleted && !lazyWrite_)
        RegFlushKey(base);
    return deleted;
}

void TRegistry::CloseKey()
{
    // The path is cleared even when no key was open.
    if (current_ && current_->handle) {
        if (!lazyWrite_)
            RegFlushKey(current_->handle);
        RegCloseKey(current_->handle);
        current_->handle = nullptr;
    }
    currentPath_.clear();
}
