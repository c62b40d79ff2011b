/*
 * Sets one environment variable for the lifetime of a ScopedEnvironment and restores it in the
 * destructor. SetVariable uses the wide Windows call there and setenv/unsetenv elsewhere.
 */
#include "TestEnvironment.h"

#include "platform/Environment.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"
#endif

namespace {

void SetVariable(const std::string& name, const std::string* value)
{
#ifdef _WIN32
    SetEnvironmentVariableW(Utf8ToWide(name).c_str(), value ? Utf8ToWide(*value).c_str() : nullptr);
#else
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
#endif
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : name_(std::move(name)), old_(GetEnvironmentText(name_)), hadValue_(!old_.empty())
{
    SetVariable(name_, &value);
}

ScopedEnvironment::~ScopedEnvironment() { SetVariable(name_, hadValue_ ? &old_ : nullptr); }
