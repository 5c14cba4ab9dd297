#pragma once

// The host's sound library and the key-state query use the Windows standard
// calling convention (callee pops). Only the 32-bit Windows build needs the
// attribute; everywhere else there is a single convention.
#if defined(_WIN32) && defined(__i386__)
#define JK_STDCALL __attribute__((stdcall))
#define JK_THISCALL __attribute__((thiscall))
#else
#define JK_STDCALL
#define JK_THISCALL
#endif
