// The one way the program includes the Windows headers: wide API only, and
// none of the macros that would rename the program's own functions.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>

#undef FillMemory
#undef CopyMemory
#undef ZeroMemory
#undef MoveMemory
#undef DeleteFile
#undef GetMessage
#undef SendMessage
#undef PostMessage
#undef CreateWindow
#undef GetObject
