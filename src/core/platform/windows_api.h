// <windows.h> for the core's Windows files, without the macros that clash with our names.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// windows.h maps MessageBox to MessageBoxA/W, which would rename FrontEnd::MessageBox in
// every file that sees both. Call MessageBoxA by name instead.
#ifdef MessageBox
#undef MessageBox
#endif
