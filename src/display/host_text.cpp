#include "display/host_text.h"

#include <cstdint>

#include "core/host_game.h"
#include "display/text_buffers.h"

void ApplyTextPreset() {
    HostTextPresetA();
    HostTextPresetB();
    HostTextPresetC();
    HostTextPresetD();
    HostTextPresetColourA(RGBA{0, 0, 0, 187});
    HostTextPresetNumberA(1);
    HostTextPresetColourB(RGBA{0, 0, 0, 255});
    HostTextPresetNumberB(0);
}

// The text is widened by the host's own conversion, the same one its width is
// measured on, so bytes 0x80 to 0xFF print as the characters that were
// measured (a plain cast of a signed char would turn them into values at the
// top of the 16-bit range, which the host's font does not have). The host's
// conversion has no bound, so a text longer than the buffers is cut first.
void PrintText(float x, float y, const char* text) {
    if (text == nullptr) return;
    char narrow[TextBufferSize];
    int length = 0;
    while (length < TextBufferSize - 1 && text[length] != '\0') {
        narrow[length] = text[length];
        ++length;
    }
    narrow[length] = '\0';
    uint16_t wide[TextBufferSize];
    HostAsciiToWide(narrow, wide);
    HostPrintText(x, y, wide);
}
