#include "display/fitted_text.h"

#include <cstring>

#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "display/host_text.h"
#include "display/text_buffers.h"
#include "display/virtual_screen.h"

namespace {

constexpr int32_t MaxKeptCharacters = 510;
constexpr int32_t DefaultScrollSpeed = 8;
constexpr uint64_t HoldFrames = 60;

// Copies the text without its control bytes (below 0x20, and 0x7F); bytes
// 0x80 to 0xFF are characters of the code page and stay.
int32_t CleanText(const char* text, char* cleaned) {
    int32_t kept = 0;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
         *at != 0 && kept < MaxKeptCharacters; ++at) {
        if (*at < 0x20 || *at == 0x7F) continue;
        cleaned[kept++] = char(*at);
    }
    cleaned[kept] = '\0';
    return kept;
}

}  // namespace

// The text holds at its beginning, moves left one character every `speed`
// frames until its end is in view, holds there and moves back the same way.
// The arithmetic is 64-bit, so even the largest scroll speed cannot overflow:
// such a text only holds at its beginning for a very long time.
int32_t ScrollWindowStart(int32_t length, int32_t maxChars, int32_t scrollSpeed, uint32_t clock) {
    if (maxChars < 1 || length <= maxChars) return 0;
    const uint64_t extra = uint64_t(length - maxChars);
    const uint64_t speed = uint64_t(scrollSpeed > 0 ? scrollSpeed : DefaultScrollSpeed);
    const uint64_t travel = speed * extra;
    const uint64_t period = 2 * (travel + HoldFrames);
    const uint64_t t = clock % period;
    uint64_t start;
    if (t < HoldFrames) {
        start = 0;
    } else if (t < travel + HoldFrames) {
        start = (t - HoldFrames) / speed;
    } else if (t < travel + 2 * HoldFrames) {
        start = extra;
    } else {
        const uint64_t back = (t - travel - 2 * HoldFrames) / speed;
        start = back > extra ? 0 : extra - back;
    }
    return int32_t(start > extra ? extra : start);
}

void DrawFittedText(float x, float y, const char* text, RGBA boxColour, RGBA textColour, float padX,
                    float padY, float itemHeight, int32_t maxChars, bool rightAlign,
                    float extraLeft, float boxHeight, float extraRight) {
    if (text == nullptr || text[0] == '\0') return;
    char cleaned[TextBufferSize];
    const int32_t kept = CleanText(text, cleaned);
    if (kept == 0) return;

    char window[TextBufferSize];
    const char* visible = cleaned;
    if (maxChars >= 1 && kept > maxChars) {
        const int32_t start =
            ScrollWindowStart(kept, maxChars, Settings.TEXT_SCROLL_SPEED, Player.drawFrameCount);
        std::memcpy(window, cleaned + start, size_t(maxChars));
        window[maxChars] = '\0';
        visible = window;
    }

    uint16_t wide[TextBufferSize];
    HostAsciiToWide(visible, wide);
    const float width = HostGetTextWidth(wide, true);

    HostRect box;
    box.left = x - sx(padX) - extraLeft;
    if (rightAlign) box.left = box.left - width;
    box.right = box.left + width + 2.0f * sx(padX) + extraLeft + extraRight;
    box.top = y - sy(padY);
    box.bottom = boxHeight == AutomaticBoxHeight ? y + sy(itemHeight) + sy(padY) : y + boxHeight;
    HostDrawRect(box, boxColour);

    HostSetTextColour(textColour);
    if (rightAlign)
        HostTextAlignRight();
    else
        HostTextAlignLeft();
    PrintText(x, y, visible);
}
