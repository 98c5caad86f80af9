#include "core/base/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace sizeway {

namespace {

// A positive number as its significant digits (first one not 0, no trailing zeros) and the
// power of ten of its first digit: 0.0125 is {"125", -2}.
struct Decimal {
    std::string digits;
    int exponent = 0;
    // Set when `digits` were cut short of the exact expansion and a digit other than 0 was left.
    bool cut = false;
};

// How many significant digits of a value's exact expansion are kept: for a float, the nine its
// shortest text can need and more, few enough to stay inside a string's own storage (a save
// writes many floats, and the frame it ends would otherwise allocate for each); for a double,
// all of them.
template <class T>
constexpr std::size_t kKeptDigits = std::is_same_v<T, float> ? 15 : std::string::npos;

// The exact decimal expansion of a finite, positive value; printf writes every digit when asked
// for enough of them (at most 112 significant digits for a float, 767 for a double).
template <class T>
Decimal Expand(T value) {
    constexpr int kDigits = std::is_same_v<T, float> ? 120 : 780;
    char buffer[kDigits + 16];
    std::snprintf(buffer, sizeof buffer, "%.*e", kDigits, static_cast<double>(value));
    Decimal d;
    const char* p = buffer;
    std::size_t count = 0;
    bool cutNonZero = false;
    for (; *p && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (count++ < kKeptDigits<T>) {
            d.digits += *p;
        } else if (*p != '0') {
            cutNonZero = true;
        }
    }
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    d.cut = cutNonZero;
    // Zeros before a cut stay: they are digits the half-way test below reads.
    while (!d.cut && d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// "d.ddde<exponent>", which strtod and strtof read in any locale that this program runs in.
std::string Scientific(const Decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    text += 'e';
    text += std::to_string(d.exponent);
    return text;
}

template <class T>
bool ReadsBackAs(const Decimal& d, T value) {
    const std::string text = Scientific(d);
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text.c_str(), nullptr) == value;
    } else {
        return std::strtod(text.c_str(), nullptr) == value;
    }
}

// The next decimal above `d` with as many digits: 129 → 13 (as 130), 99 → 1 (as 100).
Decimal Up(Decimal d) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') --i;
    if (i == 0) return {"1", d.exponent + 1};
    ++d.digits[i - 1];
    d.digits.resize(i);
    return d;
}

// The shortest digits of a finite, positive value: for each length, the candidates are the
// decimals of that length just below and just above the value (any other is further away),
// and the nearer one that reads back wins.
template <class T>
Decimal Shortest(T value, const Decimal& exact) {
    for (std::size_t length = 1;; ++length) {
        if (exact.digits.size() <= length && !exact.cut) return exact;
        const Decimal below{exact.digits.substr(0, length), exact.exponent};
        const Decimal above = Up(below);
        const bool belowReads = ReadsBackAs(below, value);
        const bool aboveReads = ReadsBackAs(above, value);
        if (!belowReads && !aboveReads) continue;
        Decimal chosen = belowReads ? below : above;
        if (belowReads && aboveReads) {
            // Compare the dropped digits with one half.
            const std::string_view rest = std::string_view(exact.digits).substr(length);
            const bool half = rest == "5" && !exact.cut;
            const bool overHalf = rest[0] > '5' || (rest[0] == '5' && !half);
            const bool belowEven = (below.digits.back() - '0') % 2 == 0;
            chosen = overHalf || (half && !belowEven) ? above : below;
        }
        while (chosen.digits.size() > 1 && chosen.digits.back() == '0') chosen.digits.pop_back();
        return chosen;
    }
}

// Fixed notation of the shortest digits `d`; when they make a whole number, its digits are the
// exact value's (`exact`), as the standard library writes them.
std::string Fixed(const Decimal& d, const Decimal& exact) {
    const int count = static_cast<int>(d.digits.size());
    std::string text;
    if (d.exponent < 0) {
        text = "0.";
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        text += d.digits;
    } else if (d.exponent + 1 >= count) {
        text = exact.digits;
        text.append(static_cast<std::size_t>(exact.exponent + 1) - exact.digits.size(), '0');
    } else {
        text.assign(d.digits, 0, static_cast<std::size_t>(d.exponent + 1));
        text += '.';
        text.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
    }
    return text;
}

std::string Exponential(const Decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    const int magnitude = std::abs(d.exponent);
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

template <class T>
std::string Format(T value) {
    if (std::isnan(value)) return "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const T magnitude = std::fabs(value);
    const Decimal exact = Expand(magnitude);
    const Decimal d = Shortest(magnitude, exact);
    const std::string fixed = Fixed(d, exact);
    const std::string exponential = Exponential(d);
    return sign + (fixed.size() <= exponential.size() ? fixed : exponential);
}

}  // namespace

std::string FormatShortest(float value) {
    return Format(value);
}

std::string FormatShortest(double value) {
    return Format(value);
}

std::string FormatFixed(double value, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    // Whatever decimal separator the C library's locale asks for, the text uses '.'.
    for (char* p = buffer; *p; ++p) {
        if (*p == ',') *p = '.';
    }
    return buffer;
}

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E';
        if (!allowed) return false;
    }
    if (text[0] != '-' && text[0] != '.' && (text[0] < '0' || text[0] > '9')) return false;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (std::isinf(value)) return false;
    out = value;
    return true;
}

}  // namespace sizeway
