// The settings file's numbers are read and written by a routine of our own;
// the file must come out byte for byte as the C++ library's conversions made
// it, so those conversions are the reference here.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/number_text.h"

namespace {

// The settings' number reading as it was built on std::from_chars.
const char* ReferenceScanFloat(const char* text, float* value) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' ||
           *text == '\r')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    if (*text == '+' || *text == '-') return nullptr;
    float number = 0.0f;
    const std::from_chars_result result =
        std::from_chars(text, text + std::strlen(text), number, std::chars_format::general);
    if (result.ptr == text) return nullptr;
    if (result.ec == std::errc::result_out_of_range || !(std::fabs(number) <= 1e6f)) number = 0.0f;
    *value = negative ? -number : number;
    return result.ptr;
}

// The settings' number writing as it was built on std::to_chars.
std::string ReferenceFixed2(float value, size_t size) {
    char out[64];
    const std::to_chars_result result =
        std::to_chars(out, out + size - 1, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc{}) return "";
    return std::string(out, result.ptr);
}

uint32_t BitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ExpectSameReading(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    float ours = -12345.0f;
    float reference = -12345.0f;
    const char* ourEnd = ScanFloat(text.c_str(), &ours);
    const char* referenceEnd = ReferenceScanFloat(text.c_str(), &reference);
    ASSERT_EQ(ourEnd == nullptr, referenceEnd == nullptr);
    if (ourEnd == nullptr) return;
    EXPECT_EQ(ourEnd - text.c_str(), referenceEnd - text.c_str());
    EXPECT_EQ(BitsOf(ours), BitsOf(reference)) << ours << " vs " << reference;
}

void ExpectSameWriting(float value, size_t size = 64) {
    SCOPED_TRACE(testing::Message() << std::hex << "bits 0x" << BitsOf(value) << " size "
                                    << std::dec << size);
    char out[64];
    std::memset(out, 'x', sizeof out);
    const size_t length = FormatFixed2(value, out, size);
    const std::string reference = ReferenceFixed2(value, size);
    EXPECT_EQ(std::string(out), reference);
    EXPECT_EQ(length, reference.size());
}

// A small fixed generator, so every run sees the same values.
struct Sequence {
    uint64_t state = 0x9E3779B97F4A7C15u;
    uint32_t Next() {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return uint32_t(state >> 32);
    }
};

TEST(NumberText, ReadsEveryEdgeOfTheTextAsTheLibraryDid) {
    const char* const texts[] = {
        // the settings file's own values and plain variations
        "25.00", "265.00", "0.25 0.50", "-5.00 -50.00", "20.00 300.00 200.00 120.00", "9.00",
        "-65.00", "0", "-0", "+0", "0.0", "00012.5000", ".5", "5.", "-.5", "+.25e1",
        // what counts as a number and where it ends
        "", " ", ".", "-", "+", "-+1", "+-1", "--1", "e5", ".e5", "1e", "1e+", "1e-", "1E2",
        "1e+2x", "2.5e-1,", "1.2.3", "12abc", "  \t\r\n\v\f7", "0x10", "1,5", "1_000",
        // infinities and not-a-numbers read as numbers worth 0
        "inf", "-inf", "INF", "Infinity", "infinit", "infinityx", "nan", "-nan", "NaN(123)",
        "nan(abc_Z9)x", "nan(", "nan(a b)", "nanx", "in", "na",
        // the layout limit and the ends of the float range
        "1000000", "1000000.01", "1000000.03125", "1000000.0312500001", "1000000.04",
        "-1000000.04", "999999.97", "1e6", "1e7", "1e8", "1e39", "3.4028235e38", "1e400",
        "1e-38", "1.17549435e-38", "1e-45", "1.401298464e-45", "7.006492321624085e-46",
        "7.006492321624086e-46", "7e-46", "1e-46", "-1e-50", "1e-99999999999",
        "1e99999999999", "0e999999",
        // rounding between two floats: near, at and past the midpoint
        "0.1", "0.2", "0.3", "16777216", "16777217", "16777218", "16777219", "8388608.5",
        "8388609.5", "0.100000001490116119384765625", "0.10000000149011611938476562",
        "0.10000000149011611938476563", "0.0000000000000000000000000000000000000000000014",
        // more digits than are kept: the ones beyond still decide a tie
        "16777217.000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000001",
        "16777217.000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000",
        "123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
        "567890123456789012345678901234567890123456789e-200",
        "0.00000000000000000000000000000000000000001175494420887210724209590083408724842314"
        "472120785184615869805525601009323734474184613116e3"};
    for (const char* text : texts) ExpectSameReading(text);
}

TEST(NumberText, ReadsManyFloatTextsAsTheLibraryDid) {
    Sequence sequence;
    for (int i = 0; i < 20000; ++i) {
        // Floats of every magnitude up to beyond the layout limit, written
        // with 1 to 12 significant digits in fixed and scientific form.
        const float value = FloatOf(sequence.Next() % 0x4B000000u);
        char text[64];
        const int precision = 1 + int(sequence.Next() % 12);
        std::to_chars_result result{};
        if (sequence.Next() % 2 == 0) {
            result = std::to_chars(text, text + sizeof text - 1, value,
                                   std::chars_format::scientific, precision);
        } else {
            result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed,
                                   precision);
        }
        ASSERT_EQ(result.ec, std::errc{});
        *result.ptr = '\0';
        ExpectSameReading(text);
        ExpectSameReading(std::string("-") + text);
    }
}

TEST(NumberText, WritesEveryEdgeValueAsTheLibraryDid) {
    const float values[] = {
        0.0f, -0.0f, 25.0f, 265.0f, 0.25f, 0.5f, -5.0f, -50.0f, 0.1f, 0.2f, 0.3f, 1.0f / 3.0f,
        // exact ties of the third decimal: to the even digit
        0.125f, 0.375f, 0.625f, 0.875f, 1.125f, 2.375f, -0.125f, -0.625f, 1024.125f,
        // just beside a tie
        0.005f, 0.015f, 0.025f, 0.045f, 1.005f, 2.675f, 0.995f, 9.995f, 99.995f, -0.005f,
        // tiny values round to 0.00 and keep their sign
        0.004999f, -0.004999f, 1e-10f, -1e-10f, 1.4e-45f, -1.4e-45f, 1.17549435e-38f,
        // large values are whole numbers
        999999.97f, 1e6f, 16777216.0f, 16777218.0f, 1e10f, 1.2345678e20f, 3.4028235e38f,
        -3.4028235e38f, 8388607.5f, 4194303.75f,
        // not finite
        INFINITY, -INFINITY, NAN, -NAN};
    for (float value : values) ExpectSameWriting(value);
}

TEST(NumberText, WritesManyFloatsAsTheLibraryDid) {
    Sequence sequence;
    for (int i = 0; i < 20000; ++i) ExpectSameWriting(FloatOf(sequence.Next()));
    // Every float of a range where the third decimal is often a near-tie.
    for (uint32_t bits = BitsOf(0.5f); bits < BitsOf(0.5f) + 20000; ++bits)
        ExpectSameWriting(FloatOf(bits));
}

TEST(NumberText, ATextThatDoesNotFitIsRefusedWhole) {
    // "-1234.57" needs 8 characters and the NUL.
    for (size_t size = 1; size <= 10; ++size) ExpectSameWriting(-1234.567f, size);
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(FormatFixed2(1.0f, out, 0), 0u);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(FormatFixed2(10.0f, out, sizeof out), 0u);
    EXPECT_EQ(out[0], '\0');
}

}  // namespace
