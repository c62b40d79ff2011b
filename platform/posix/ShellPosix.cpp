// Systems without the Windows shell open nothing; the program's windows and
// their shell calls exist only in the Windows builds.
#include "platform/Shell.h"

#include "platform/Environment.h"

#include <unistd.h>

bool ShellOpen(const std::string&, int32_t) { return false; }

bool IsUserAdministrator()
{
    if (GetEnvironmentText("QUARIX_TEST_NOT_ADMIN") == "1")
        return false;
    return ::geteuid() == 0;
}
