/*
 * Opens a target with the shell's "open" verb through ShellExecuteW. It also tells whether the
 * user is an administrator, an answer that the QUARIX_TEST_NOT_ADMIN environment value set to "1"
 * forces to false.
 */
#include "platform/Shell.h"

#include "platform/Environment.h"
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"

#include <shellapi.h>
#include <shlobj.h>

bool ShellOpen(const std::string& target, int32_t showCommand)
{
    const std::wstring wideTarget = Utf8ToWide(target);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", wideTarget.c_str(), nullptr, nullptr, showCommand);
    // ShellExecuteW signals success with a value above 32; smaller values are error codes.
    return reinterpret_cast<intptr_t>(result) > 32;
}

bool IsUserAdministrator()
{
    if (GetEnvironmentText("QUARIX_TEST_NOT_ADMIN") == "1")
        return false;
    return IsUserAnAdmin() != FALSE;
}
