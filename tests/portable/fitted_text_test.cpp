/*
 * Checks how one line of text is cleaned, cut, scrolled, measured, boxed and printed, by comparing
 * the host calls recorded on a simulated display. DrawFittedText strips control characters, picks
 * the visible window from Player.drawFrameCount and Settings.TEXT_SCROLL_SPEED, measures that
 * window and draws the box before the text. PrintText, the font preset and ScrollWindowStart are
 * also tested directly. Tests that draw repeatedly clear the record between drawings, since
 * PrintedText accepts exactly one print.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/player_state.h"
#include "display/fitted_text.h"
#include "display/host_text.h"
#include "tests/support/display_fixture.h"

namespace {

using FittedText = DisplayTest;

constexpr RGBA Box = {0, 0, 0, 187};
constexpr RGBA Ink = {247, 194, 97, 255};

// Left-aligned, with margins of 2, a text height of 10 and no extra margins; maxChars of 0 or less
// means no limit.
void DrawLine(const char* text, int32_t maxChars, float x = 100.0f, float y = 50.0f) {
    DrawFittedText(x, y, text, Box, Ink, 2.0f, 2.0f, 10.0f, maxChars, false, 0.0f,
                   AutomaticBoxHeight, 0.0f);
}

std::vector<std::string> Roles() {
    std::vector<std::string> roles;
    for (const SimDisplayCall& call : SimDisplayCalls()) roles.push_back(call.role);
    return roles;
}

std::string PrintedText() {
    const auto printed = CallsOf("HostPrintText");
    // The marker makes a missing or doubled print fail the text comparison with a readable
    // message.
    return printed.size() == 1 ? printed[0].text : std::string("<not exactly one print>");
}

TEST_F(FittedText, BoxOfTheWorkedExampleAndTheCallOrder) {
    // A fixed width keeps the expected edges independent of the font's measures.
    SimSetFixedTextWidth(60.0f);
    DrawLine("Hello", 0);

    // The width must be known before the box, and the box must be drawn before the text or it
    // would cover it. The text is converted twice, once for measuring and once for printing.
    const std::vector<std::string> expected = {
        "HostAsciiToWide",   "HostGetTextWidth", "HostDrawRect",  "HostSetTextColour",
        "HostTextAlignLeft", "HostAsciiToWide",  "HostPrintText",
    };
    EXPECT_EQ(Roles(), expected);
    const auto rects = CallsOf("HostDrawRect");
    ASSERT_EQ(rects.size(), 1u);
    // Horizontally the box is the text plus 2 on each side: 98 to 100 + 60 + 2 = 162. Vertical
    // sizes are scaled by 480 / 448: the top is 50 - 2 * 480 / 448 and the bottom 50 + 12 * 480 /
    // 448.
    EXPECT_FLOAT_EQ(rects[0].numbers[0], 98.0f);       // left
    EXPECT_FLOAT_EQ(rects[0].numbers[1], 62.857143f);  // bottom
    EXPECT_FLOAT_EQ(rects[0].numbers[2], 162.0f);      // right
    EXPECT_FLOAT_EQ(rects[0].numbers[3], 47.857143f);  // top
    EXPECT_EQ(rects[0].colours[0], Box);
    EXPECT_EQ(CallsOf("HostSetTextColour")[0].colours[0], Ink);
    EXPECT_EQ(CallsOf("HostGetTextWidth")[0].numbers[0], 1.0f);  // second argument 1
    const auto printed = CallsOf("HostPrintText");
    EXPECT_EQ(printed[0].text, "Hello");
    EXPECT_FLOAT_EQ(printed[0].numbers[0], 100.0f);
    EXPECT_FLOAT_EQ(printed[0].numbers[1], 50.0f);
}

TEST_F(FittedText, RightAlignedWithExtraMarginsAndAFixedBoxHeight) {
    SimSetFixedTextWidth(60.0f);
    // Right-aligned, x is where the text ends, so it covers 40 to 100. The box adds 2 + 3 on the
    // left and 2 + 5 on the right; the given box height of 7 is used unscaled.
    DrawFittedText(100.0f, 50.0f, "Hello", Box, Ink, 2.0f, 2.0f, 10.0f, 0, true, 3.0f, 7.0f, 5.0f);
    const auto rects = CallsOf("HostDrawRect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].numbers[0], 35.0f);   // 100 - 2 - 3 - 60
    EXPECT_FLOAT_EQ(rects[0].numbers[1], 57.0f);   // y + boxHeight
    EXPECT_FLOAT_EQ(rects[0].numbers[2], 107.0f);  // 35 + 60 + 4 + 3 + 5
    EXPECT_EQ(CallsOf("HostTextAlignRight").size(), 1u);
    EXPECT_TRUE(CallsOf("HostTextAlignLeft").empty());
}

TEST_F(FittedText, TheBoxFollowsTheMeasuredWidthOfTheVisibleWindow) {
    Settings.TEXT_SCROLL_SPEED = 8;
    Player.drawFrameCount = 100;
    DrawLine("ABCDEFGHIJKLMNOPQRSTUVWXY", 20);
    const auto widths = CallsOf("HostGetTextWidth");
    const auto rects = CallsOf("HostDrawRect");
    ASSERT_EQ(widths.size(), 1u);
    ASSERT_EQ(rects.size(), 1u);
    // 25 characters with 20 shown leave 5 to scroll, and frame 100 is where the window reaches its
    // end, at F.
    EXPECT_EQ(widths[0].text, "FGHIJKLMNOPQRSTUVWXY");
    EXPECT_GT(widths[0].numbers[1], 0.0f);
    EXPECT_FLOAT_EQ(rects[0].numbers[2] - rects[0].numbers[0], widths[0].numbers[1] + 4.0f);
}

struct ScrollCase {
    // Value of Player.drawFrameCount, which serves as the scroll clock.
    uint32_t frame;
    int32_t start;
};

TEST_F(FittedText, ScrollWindowOfTheWorkedExample) {
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters, 20 shown
    // The window rests for 60 frames, then moves one character every 8 frames: start 1 at 68,
    // start 5 at 100. It rests again, steps back from 168 on and is at 0 at frame 200, where the
    // cycle begins anew.
    const ScrollCase cases[] = {{0, 0},   {67, 0},  {68, 1},  {76, 2},  {100, 5}, {167, 5},
                                {168, 4}, {176, 3}, {199, 1}, {200, 0}, {268, 1}};
    // Speeds of 0 and below behave like 8, which also keeps the division by the speed valid.
    for (int32_t speed : {8, 0, -5}) {
        Settings.TEXT_SCROLL_SPEED = speed;
        for (const ScrollCase& c : cases) {
            SCOPED_TRACE("speed " + std::to_string(speed) + " frame " + std::to_string(c.frame));
            SimClearDisplayCalls();
            Player.drawFrameCount = c.frame;
            DrawLine(text.c_str(), 20);
            EXPECT_EQ(PrintedText(), text.substr(size_t(c.start), 20));
        }
    }
}

TEST_F(FittedText, NoLimitShowsTheWholeTextAndALimitEqualToTheLengthDoesNotScroll) {
    // A frame at which a text that is too long by 5 characters would be fully scrolled, so wrong
    // scrolling would show.
    Player.drawFrameCount = 100;
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    for (int32_t maxChars : {0, -1, 25, 26}) {
        SCOPED_TRACE(maxChars);
        SimClearDisplayCalls();
        DrawLine(text.c_str(), maxChars);
        EXPECT_EQ(PrintedText(), text);
    }
}

TEST_F(FittedText, ControlCharactersAreRemovedBeforeCounting) {
    // Counted with its control characters the text has 22 characters and would have scrolled by
    // this frame.
    Player.drawFrameCount = 100;
    // 20 characters after a tab and a line feed are removed: no scrolling.
    DrawLine("Twenty\tcharacters\nlong", 20);
    EXPECT_EQ(PrintedText(), "Twentycharacterslong");
}

TEST_F(FittedText, NothingDrawsForNullEmptyOrOnlyControlCharacters) {
    // Code 127 counts as a control character along with those below 32. A text with nothing left
    // must not even be measured or leave an empty box.
    for (const char* text : {static_cast<const char*>(nullptr), "", "\t\n\r\x01\x1f\x7f"}) {
        SimClearDisplayCalls();
        DrawLine(text, 20);
        EXPECT_TRUE(SimDisplayCalls().empty());
    }
}

TEST_F(FittedText, TextsAreCutAt510KeptCharacters) {
    const std::string text(600, 'x');
    DrawLine(text.c_str(), 0);
    // The cut applies even without a character limit.
    EXPECT_EQ(PrintedText(), std::string(510, 'x'));
}

// The printed text goes through the same conversion as the measured one, so
// characters of the code page's upper half print as they measure.
TEST_F(FittedText, UpperHalfCharactersPrintAsTheyAreMeasured) {
    // The space after E9 ends the hex escape; a following letter such as d would be read as part
    // of it.
    DrawLine("Caf\xE9 del Mar \x80", 0);
    const auto widths = CallsOf("HostGetTextWidth");
    ASSERT_EQ(widths.size(), 1u);
    // The record holds UTF-8: E9 becomes an accented e and 80 the euro sign, as in Windows code
    // page 1252.
    EXPECT_EQ(widths[0].text, "Caf\xC3\xA9 del Mar \xE2\x82\xAC");
    EXPECT_EQ(PrintedText(), widths[0].text);
}

TEST_F(FittedText, PrintTextCutsAnOverlongTextToItsBuffer) {
    const std::string text(700, 'y');
    PrintText(5.0f, 6.0f, text.c_str());
    // Called directly, PrintText keeps 511 characters, one more than DrawFittedText passes on, so
    // fitted texts are not cut a second time.
    EXPECT_EQ(PrintedText(), std::string(511, 'y'));
    SimClearDisplayCalls();
    PrintText(5.0f, 6.0f, nullptr);
    EXPECT_TRUE(SimDisplayCalls().empty());
}

TEST_F(FittedText, PresetMakesTheFixedFontCallsInOrder) {
    ApplyTextPreset();
    const auto& calls = SimDisplayCalls();
    const std::vector<std::string> expected = {
        "HostTextPresetA",       "HostTextPresetB",       "HostTextPresetC",
        "HostTextPresetD",       "HostTextPresetColourA", "HostTextPresetNumberA",
        "HostTextPresetColourB", "HostTextPresetNumberB",
    };
    // Stops on a wrong sequence, because the checks below pick the calls by position.
    ASSERT_EQ(Roles(), expected);
    EXPECT_EQ(calls[4].colours[0], (RGBA{0, 0, 0, 187}));
    EXPECT_EQ(calls[5].numbers[0], 1.0f);
    EXPECT_EQ(calls[6].colours[0], (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(calls[7].numbers[0], 0.0f);
}

// The arguments are text length, characters shown, frames per step and clock. With 508 characters
// to scroll, half a cycle is 60 + 508 * (2^31 - 1) frames, far beyond 32 bits, so the sum needs a
// wider type.
TEST(ScrollWindow, AHugeScrollSpeedHoldsTheTextWithoutOverflow) {
    // The largest clock has moved the window by one step of 2^31 - 1 frames.
    EXPECT_EQ(ScrollWindowStart(509, 1, INT32_MAX, UINT32_MAX), 1);
    // One frame short of the first step: the 60 frames of rest come first, then 2^31 - 1 more.
    EXPECT_EQ(ScrollWindowStart(509, 1, INT32_MAX, uint32_t(INT32_MAX) + 59u), 0);
    // t = 60 + 3 steps of 2^30 frames.
    EXPECT_EQ(ScrollWindowStart(10, 5, 1 << 30, 60u + 3u * (1u << 30)), 3);
}

}  // namespace
