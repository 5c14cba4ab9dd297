#include "config/number_text.h"

#include <cstdint>
#include <cstring>

// Both directions are exact: a number read is the float nearest to the
// decimal text (ties to the even float), and a number written is the float's
// exact binary value rounded to two decimals (ties to the even digit). That is
// what the C++ library's own conversions do, without the hundreds of
// kilobytes they bring into the plug-in. Exact means comparing long decimal
// and binary values, done on a small fixed-size big integer.

namespace {

// A million virtual-screen units: far beyond any screen (the virtual screen is
// 640 units wide), yet small enough that scaled to the largest screen, summed
// with other values or turned into whole pixels it stays well in range.
constexpr float LayoutLimit = 1e6f;

// The blanks the C library's number scanning skips.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether `text` starts with `word`, letters compared without regard to case.
bool StartsWithWord(const char* text, const char* word) {
    for (; *word != '\0'; ++text, ++word)
        if (Lower(*text) != *word) return false;
    return true;
}

// An unsigned integer of up to 48 32-bit limbs, least significant first:
// enough for 120 decimal digits times 2^150, or a float's value times 100.
struct BigInt {
    static constexpr int Capacity = 48;
    uint32_t limbs[Capacity] = {};
    int count = 0;  // limbs in use; the top one is nonzero

    void MultiplyAdd(uint32_t factor, uint32_t addend) {
        uint64_t carry = addend;
        for (int i = 0; i < count; ++i) {
            const uint64_t product = uint64_t(limbs[i]) * factor + carry;
            limbs[i] = uint32_t(product);
            carry = product >> 32;
        }
        if (carry != 0 && count < Capacity) limbs[count++] = uint32_t(carry);
    }

    void MultiplyByPowerOf10(int exponent) {
        for (; exponent >= 9; exponent -= 9) MultiplyAdd(1000000000u, 0);
        for (; exponent > 0; --exponent) MultiplyAdd(10, 0);
    }

    void ShiftLeft(int bits) {
        const int words = bits / 32;
        const int rest = bits % 32;
        if (count == 0) return;
        int top = count + words + 1;
        if (top > Capacity) top = Capacity;
        for (int i = top - 1; i >= 0; --i) {
            const int from = i - words;
            uint32_t value = from >= 0 && from < count ? limbs[from] << rest : 0;
            if (rest != 0 && from - 1 >= 0 && from - 1 < count)
                value |= limbs[from - 1] >> (32 - rest);
            limbs[i] = value;
        }
        count = top;
        while (count > 0 && limbs[count - 1] == 0) --count;
    }

    // Divides by `divisor` in place and gives the remainder.
    uint32_t DivideSmall(uint32_t divisor) {
        uint64_t remainder = 0;
        for (int i = count - 1; i >= 0; --i) {
            const uint64_t part = (remainder << 32) | limbs[i];
            limbs[i] = uint32_t(part / divisor);
            remainder = part % divisor;
        }
        while (count > 0 && limbs[count - 1] == 0) --count;
        return uint32_t(remainder);
    }

    static BigInt Of(uint64_t value) {
        BigInt number;
        while (value != 0) {
            number.limbs[number.count++] = uint32_t(value);
            value >>= 32;
        }
        return number;
    }
};

int Compare(const BigInt& a, const BigInt& b) {
    if (a.count != b.count) return a.count < b.count ? -1 : 1;
    for (int i = a.count - 1; i >= 0; --i)
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
    return 0;
}

// Significant digits kept of a decimal text. A float or the midpoint of two
// floats has at most 112 significant digits, so the digits beyond 120 can
// only tell whether the text lies above such a value, never where: they are
// kept as one flag.
constexpr int MaxDigits = 120;

// A decimal text as digits × 10^exponent.
struct Decimal {
    uint8_t digits[MaxDigits];
    int count = 0;
    int exponent = 0;
    bool moreDigits = false;  // nonzero digits beyond the kept ones
};

// -1, 0 or 1 as the decimal's value is below, at or above mantissa × 2^power.
int CompareWithBinary(const Decimal& decimal, uint64_t mantissa, int power) {
    BigInt left;
    for (int i = 0; i < decimal.count; ++i) left.MultiplyAdd(10, decimal.digits[i]);
    BigInt right = BigInt::Of(mantissa);
    if (decimal.exponent >= 0) {
        left.MultiplyByPowerOf10(decimal.exponent);
    } else {
        right.MultiplyByPowerOf10(-decimal.exponent);
    }
    if (power >= 0) {
        right.ShiftLeft(power);
    } else {
        left.ShiftLeft(-power);
    }
    const int order = Compare(left, right);
    return order == 0 && decimal.moreDigits ? 1 : order;
}

// A positive float's bits as mantissa × 2^power (the implicit bit included).
void SplitFloat(uint32_t bits, uint64_t* mantissa, int* power) {
    const uint32_t biased = bits >> 23;
    const uint32_t fraction = bits & 0x7FFFFFu;
    *mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
    *power = (biased == 0 ? 1 : int(biased)) - 150;
}

float FloatOfBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The float nearest to a positive decimal, ties to an even mantissa. Values
// far beyond the layout limit come out as infinity, which the caller refuses
// like any other out-of-range value.
float NearestFloat(const Decimal& decimal) {
    if (decimal.count == 0) return 0.0f;
    // The value lies in [10^(count-1+exponent), 10^(count+exponent)).
    const int magnitude = decimal.count + decimal.exponent;
    if (magnitude - 1 >= 8) return FloatOfBits(0x7F800000u);
    if (magnitude <= -46) return 0.0f;  // below half the smallest float
    // The largest float at or below the value: binary search over the
    // positive floats up to 2^27, whose bit patterns are in value order.
    uint32_t low = 0;             // at or below the value
    uint32_t high = 0x4D000000u;  // 2^27, above every value that reaches here
    while (high - low > 1) {
        const uint32_t middle = low + (high - low) / 2;
        uint64_t mantissa = 0;
        int power = 0;
        SplitFloat(middle, &mantissa, &power);
        if (CompareWithBinary(decimal, mantissa, power) >= 0) {
            low = middle;
        } else {
            high = middle;
        }
    }
    // Between float(low) = m × 2^p and the next float (m + 1) × 2^p lies
    // their midpoint (2m + 1) × 2^(p - 1).
    uint64_t mantissa = 0;
    int power = 0;
    SplitFloat(low, &mantissa, &power);
    const int order = CompareWithBinary(decimal, 2 * mantissa + 1, power - 1);
    const bool roundUp = order > 0 || (order == 0 && (low & 1u) != 0);
    return FloatOfBits(roundUp ? low + 1 : low);
}

// Reads digits [. digits] [e [sign] digits] at `text`; none when no digit
// stands before or after the point.
const char* ReadDecimal(const char* text, Decimal* decimal) {
    const char* at = text;
    bool anyDigit = false;
    bool afterPoint = false;
    for (;; ++at) {
        if (*at == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(*at)) break;
        anyDigit = true;
        const uint8_t digit = uint8_t(*at - '0');
        if (decimal->count == 0 && digit == 0) {
            if (afterPoint) --decimal->exponent;  // a leading zero of the fraction
            continue;
        }
        if (decimal->count < MaxDigits) {
            decimal->digits[decimal->count++] = digit;
            if (afterPoint) --decimal->exponent;
        } else {
            if (digit != 0) decimal->moreDigits = true;
            if (!afterPoint) ++decimal->exponent;
        }
    }
    if (!anyDigit) return nullptr;
    // An exponent counts only with at least one digit.
    if (*at == 'e' || *at == 'E') {
        const char* exponentAt = at + 1;
        bool negative = false;
        if (*exponentAt == '+' || *exponentAt == '-') negative = *exponentAt++ == '-';
        if (IsDigit(*exponentAt)) {
            int value = 0;
            for (; IsDigit(*exponentAt); ++exponentAt)
                if (value < 100000) value = value * 10 + (*exponentAt - '0');
            decimal->exponent += negative ? -value : value;
            at = exponentAt;
        }
    }
    return at;
}

// "inf", "infinity", "nan" and "nan(letters, digits, _)" in any case.
const char* ReadInfinityOrNan(const char* text) {
    if (StartsWithWord(text, "infinity")) return text + 8;
    if (StartsWithWord(text, "inf")) return text + 3;
    if (!StartsWithWord(text, "nan")) return nullptr;
    const char* at = text + 3;
    if (*at != '(') return at;
    const char* inner = at + 1;
    while (IsDigit(*inner) || (Lower(*inner) >= 'a' && Lower(*inner) <= 'z') || *inner == '_')
        ++inner;
    return *inner == ')' ? inner + 1 : at;
}

}  // namespace

const char* ScanFloat(const char* text, float* value) {
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Every number read is a layout value, which must stay finite through
    // every scaling and sum the display makes. An infinity, a not-a-number, a
    // number too large or too small for a float or a magnitude beyond
    // LayoutLimit still counts as a number, but reads as 0.
    float number = 0.0f;
    const char* end = ReadInfinityOrNan(text);
    if (end == nullptr) {
        Decimal decimal;
        end = ReadDecimal(text, &decimal);
        if (end == nullptr) return nullptr;
        number = NearestFloat(decimal);
        if (!(number <= LayoutLimit)) number = 0.0f;
    }
    *value = negative ? -number : number;
    return end;
}

size_t FormatFixed2(float value, char* out, size_t size) {
    if (size == 0) return 0;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Sign, up to 39 integer digits, the point, two decimals.
    char text[48];
    size_t length = 0;
    if ((bits >> 31) != 0) text[length++] = '-';
    bits &= 0x7FFFFFFFu;
    if (bits >= 0x7F800000u) {
        const char* word = bits == 0x7F800000u ? "inf" : "nan";
        std::memcpy(text + length, word, 3);
        length += 3;
    } else {
        // The value times 100, rounded to a whole number, ties to even.
        uint64_t mantissa = 0;
        int power = 0;
        SplitFloat(bits, &mantissa, &power);
        BigInt hundredths = BigInt::Of(mantissa * 100);
        if (power >= 0) {
            hundredths.ShiftLeft(power);
        } else if (-power >= 40) {
            hundredths = BigInt{};  // below a 2^-9 of a hundredth: 0.00
        } else {
            const uint64_t scaled = mantissa * 100;
            const uint64_t whole = scaled >> -power;
            const uint64_t rest = scaled - (whole << -power);
            const uint64_t half = uint64_t(1) << (-power - 1);
            const bool roundUp = rest > half || (rest == half && (whole & 1u) != 0);
            hundredths = BigInt::Of(whole + (roundUp ? 1 : 0));
        }
        char reversed[48];
        size_t digits = 0;
        while (hundredths.count > 0 || digits < 3)
            reversed[digits++] = char('0' + hundredths.DivideSmall(10));
        for (size_t i = digits; i-- > 0;) {
            text[length++] = reversed[i];
            if (i == 2) text[length++] = '.';
        }
    }
    if (length > size - 1) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
    return length;
}
