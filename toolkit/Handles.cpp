#include "toolkit/Handles.h"

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "toolkit/Scaling.h"
#include "toolkit/SystemFunctions.h"

namespace tk {

TFontHandle CreateMessageFont(int32_t dpi, int32_t designHeight)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    bool scaled = false;
    if (const auto forDpi = SystemFunction<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT)>("SystemParametersInfoForDpi"))
        scaled = forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, static_cast<UINT>(dpi)) != 0;
    if (!scaled) {
        // The older call answers for the system's DPI only.
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
            RaiseLastWin32Error("SystemParametersInfo");
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, SystemDpi());
    }
    if (designHeight > 0)
        metrics.lfMessageFont.lfHeight = -ScaleValue(designHeight, dpi);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    if (!font)
        RaiseLastWin32Error("CreateFontIndirect");
    return TFontHandle(font);
}

void RaiseLastWin32Error(const char* operation)
{
    const int32_t code = static_cast<int32_t>(GetLastError());
    throw EOSError(Format("%s: %s", {operation, SystemErrorMessage(code)}), code);
}

} // namespace tk
