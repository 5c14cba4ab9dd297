// jukelo.asi: the plug-in loader maps the library and runs its global
// constructors; everything else happens in the kit's events.

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
