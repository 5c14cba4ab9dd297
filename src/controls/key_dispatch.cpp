#include "controls/key_dispatch.h"

// Key handling arrives with the controls; until then no key does anything.
void PollKeys() {}
bool KeyPressed(int32_t) { return false; }
void HandleKey(int32_t) {}
void ApplyVolume(int32_t) {}
void ReleaseKeyLatches() {}
