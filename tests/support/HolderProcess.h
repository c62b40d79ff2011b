// The second process of the tests of share modes on Windows
// (tests/tools/FileHolder.cpp, built beside the test executable).
#pragma once

#ifdef _WIN32
#include "platform/win/WinApi.h"

#include <string>

// Starts the holder with `mode` on `file` (more arguments after it when
// given); returns its process handle, or null if it did not start.
HANDLE StartHolder(const std::wstring& mode, const std::string& file, const std::wstring& more = L"");
// Waits until `file` exists (the holder's "ready" sign); false after 10 s.
bool WaitForFile(const std::string& file);
// The holder's exit code, once it has ended (at most 30 s later).
DWORD WaitForExit(HANDLE process);
#endif
