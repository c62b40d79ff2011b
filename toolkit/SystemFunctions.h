// Functions of newer Windows versions, looked up at run time so that the
// program still starts where they are missing.
#pragma once

#include "platform/win/WinApi.h"

#include <cstdint>

namespace tk {

// The user32 function `name` as `Fn`, or nullptr.
template <class Fn>
Fn SystemFunction(const char* name)
{
    const FARPROC address = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    // Through the generic function pointer type, which GCC lets be cast to any other.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
}

// The DPI the window is shown at (its monitor's under per-monitor awareness).
int32_t WindowDpi(HWND window);
// The DPI of the screen as a whole.
int32_t SystemDpi();

} // namespace tk
