// Owners of Windows handles: each closes its handle exactly once.
#pragma once

#include "platform/win/WinApi.h"

#include <memory>
#include <type_traits>

namespace tk {

struct TGdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
using TFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectDeleter>;

struct TIconDeleter {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
using TIconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, TIconDeleter>;

struct TKernelHandleDeleter {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using TKernelHandle = std::unique_ptr<void, TKernelHandleDeleter>;

// The system's message font at `dpi`, optionally with another height
// (pixels at 96 DPI, 0 keeps the system's).
TFontHandle CreateMessageFont(int32_t dpi, int32_t designHeight = 0);

// Raises EOSError with the system's text for GetLastError(), after `operation`.
[[noreturn]] void RaiseLastWin32Error(const char* operation);

} // namespace tk
