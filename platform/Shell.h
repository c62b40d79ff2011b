// What the program asks of the desktop shell.
#pragma once

#include <cstdint>
#include <string>

// Hands `target` (a URL or a file) to the shell with the verb "open" and the
// show command `showCommand` (SW_SHOWNORMAL = 1: shown); the shell picks the program that
// opens it. Returns whether the shell accepted it; nothing more is known.
bool ShellOpen(const std::string& target, int32_t showCommand);

// True when the process runs with administrator rights. Wine reports every
// process as an administrator, so the variable QUARIX_TEST_NOT_ADMIN=1 makes
// the answer false for the tests of the other road.
bool IsUserAdministrator();
