/*
 * Turns a locale name into the rules for writing numbers and dates, and formats and parses text by
 * them. A name is cut into a language and a region; the language picks a default from the tables
 * and a language_REGION entry overrides it. Formatting follows the chosen culture, while
 * ParseNumber takes either decimal separator and either minus sign whatever the culture, so text
 * written under one culture can be read under another. Names that yield no language fall back to
 * the defaults of Culture.
 */
#include "platform/device/Culture.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/CharConv.h"
#include "platform/device/DecimalDigits.h"

namespace platform {
namespace {

constexpr std::string_view asciiMinus = "-";
// Three bytes in UTF-8, so code that writes or strips it must go by the view's length, not by one
// character.
constexpr std::string_view unicodeMinus = "\xE2\x88\x92";  // U+2212 MINUS SIGN

// Languages whose numbers use a decimal comma (the common CLDR data); every other language uses a point.
constexpr std::string_view commaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};

// Regions that write a point although their language usually writes a comma, and the reverse.
struct RegionRule {
    std::string_view locale;  // language_REGION
    char separator;
};
// Entries are compared with a lower-case language, an underscore and an upper-case region, and
// must be spelled that way to match.
constexpr RegionRule regionRules[] = {{"de_CH", '.'}, {"de_LI", '.'}, {"it_CH", '.'}, {"es_MX", '.'},
                                      {"es_US", '.'}, {"fr_CH", ','}, {"en_ZA", ','}};

// Languages whose number format writes U+2212 for the minus sign.
constexpr std::string_view unicodeMinusLanguages[] = {"et", "fi", "lt", "nb", "nn", "no", "sl", "sv"};

// The general date-and-time forms (short date, long time) of the common cultures.
struct DateRule {
    std::string_view code;  // a language, or language_REGION, which wins over its language
    Culture::DateForm form;
};
// The order of entries does not matter: DateFormOf looks for the language in one pass and for the
// region in a second. A language without an entry gets the Invariant form.
constexpr DateRule dateRules[] = {
    {"en", Culture::DateForm::MonthDayAmPm}, {"en_GB", Culture::DateForm::DaySlash},
    {"en_AU", Culture::DateForm::DaySlash},  {"en_NZ", Culture::DateForm::DaySlash},
    {"en_IE", Culture::DateForm::DaySlash},  {"en_IN", Culture::DateForm::DaySlash},
    {"fr", Culture::DateForm::DaySlash},     {"es", Culture::DateForm::DaySlash},
    {"it", Culture::DateForm::DaySlash},     {"pt", Culture::DateForm::DaySlash},
    {"el", Culture::DateForm::DaySlash},     {"ca", Culture::DateForm::DaySlash},
    {"vi", Culture::DateForm::DaySlash},     {"id", Culture::DateForm::DaySlash},
    {"de", Culture::DateForm::DayDot},       {"pl", Culture::DateForm::DayDot},
    {"ru", Culture::DateForm::DayDot},       {"uk", Culture::DateForm::DayDot},
    {"cs", Culture::DateForm::DayDot},       {"sk", Culture::DateForm::DayDot},
    {"fi", Culture::DateForm::DayDot},       {"nb", Culture::DateForm::DayDot},
    {"no", Culture::DateForm::DayDot},       {"da", Culture::DateForm::DayDot},
    {"tr", Culture::DateForm::DayDot},       {"ro", Culture::DateForm::DayDot},
    {"hr", Culture::DateForm::DayDot},       {"sl", Culture::DateForm::DayDot},
    {"bg", Culture::DateForm::DayDot},       {"et", Culture::DateForm::DayDot},
    {"lv", Culture::DateForm::DayDot},       {"sv", Culture::DateForm::IsoDash},
    {"lt", Culture::DateForm::IsoDash},      {"ja", Culture::DateForm::YearSlash},
    {"zh", Culture::DateForm::YearSlash},
};

template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view code) {
    for (std::string_view entry : list) {
        if (entry == code) return true;
    }
    return false;
}

// Handles ASCII letters only, so unlike std::tolower the result does not depend on the C locale in
// force.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The region part of "ll_RR.codeset@modifier" in upper case, or empty.
std::string Region(std::string_view localeName) {
    // Reads letters after the first separator and stops at anything else: "de_CH.UTF-8" gives
    // "CH", "es-419" gives an empty region, and "zh_Hant_TW" gives "HANT", which no table lists.
    const size_t start = localeName.find_first_of("_-");
    if (start == std::string_view::npos) return {};
    std::string region;
    for (size_t i = start + 1; i < localeName.size() && IsLetter(localeName[i]); ++i)
        region += Upper(localeName[i]);
    return region;
}

const char* FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the search goes on to the next
        // name.
        if (value && value[0] != '\0') return value;
    }
    return "";
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Takes the leading letters in lower case and accepts only two or three of them. "de_CH.UTF-8"
// gives "de"; "C.UTF-8" stops after one letter and "POSIX" has five, so both give an empty string.
std::string LanguageOfLocale(std::string_view localeName) {
    std::string code;
    for (char c : localeName) {
        if (!IsLetter(c)) break;
        code += Lower(c);
    }
    if (code.size() < 2 || code.size() > 3 || code == "posix") return {};
    // A name made only of letters must be a bare language ("de"), not "C" or "POSIX".
    return code;
}

std::string DeviceLanguage() {
    // The first variable set decides alone: with LC_ALL=C and LANG=de_DE the result is empty, not
    // "de".
    return LanguageOfLocale(FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

// For "de_CH.UTF-8" the language "de" first gives a comma, then the rule for "de_CH" turns it into
// a point. The dates have no entry for that region and keep the dotted form of "de".
Culture Culture::FromLocaleName(std::string_view localeName) {
    Culture culture;
    const std::string code = LanguageOfLocale(localeName);
    if (code.empty()) return culture;
    // LanguageOfLocale returns at most three letters, which bounds this copy. The length is stored
    // beside them, and no terminator is written here.
    std::memcpy(culture.language, code.data(), code.size());
    culture.languageLength = code.size();
    culture.decimalSeparator = Contains(commaLanguages, code) ? ',' : '.';
    const std::string region = Region(localeName);
    if (!region.empty()) {
        const std::string full = code + "_" + region;
        for (const RegionRule& rule : regionRules) {
            if (rule.locale == full) culture.decimalSeparator = rule.separator;
        }
    }
    culture.minusSign = Contains(unicodeMinusLanguages, code) ? unicodeMinus : asciiMinus;
    culture.dateForm_ = DateFormOf(code, region);
    return culture;
}

// Numbers and dates are resolved separately, with LC_ALL overriding both. LC_NUMERIC=de_DE with
// LC_TIME=en_GB gives a decimal comma and day/month/year dates with slashes.
Culture Culture::FromEnvironment() {
    Culture culture = FromLocaleName(FirstSet({"LC_ALL", "LC_NUMERIC", "LANG"}));
    // Dates follow the time category, which may name another locale than the numbers.
    const std::string_view timeLocale = FirstSet({"LC_ALL", "LC_TIME", "LANG"});
    // Only the date form is replaced; the language, separator and minus sign stay those of the
    // numeric locale.
    culture.dateForm_ = DateFormOf(LanguageOfLocale(timeLocale), Region(timeLocale));
    return culture;
}

// The region pass runs second so that its match wins: "en_GB" first gets the form of "en", then
// its own, while "en_CA" has no entry and keeps that of "en".
Culture::DateForm Culture::DateFormOf(std::string_view language, std::string_view region) {
    DateForm form = DateForm::Invariant;
    if (language.empty()) return form;
    const std::string regional = std::string(language) + "_" + std::string(region);
    for (const DateRule& rule : dateRules) {
        if (rule.code == language) form = rule.form;
    }
    for (const DateRule& rule : dateRules) {
        if (!region.empty() && rule.code == regional) form = rule.form;
    }
    return form;
}

std::string Culture::FormatDateTime(const DateTimeParts& when) const {
    char text[64];
    const int y = when.year, mo = when.month, d = when.day, h = when.hour, mi = when.minute, s = when.second;
    switch (dateForm_) {
        case DateForm::MonthDayAmPm: {
            // Hours 0 and 12 are both written as 12, told apart by AM and PM; 13 becomes 1 PM.
            const int twelve = h % 12 == 0 ? 12 : h % 12;
            std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", mo, d, y, twelve, mi, s,
                          h < 12 ? "AM" : "PM");
            break;
        }
        case DateForm::DaySlash:
            std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
            break;
        case DateForm::DayDot:
            std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
            break;
        case DateForm::IsoDash:
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
            break;
        case DateForm::YearSlash:
            std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", y, mo, d, h, mi, s);
            break;
        case DateForm::Invariant:
            std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", mo, d, y, h, mi, s);
            break;
    }
    return text;
}

std::string Culture::FormatGeneral(double value) const {
    std::array<char, generalTextCapacity> buffer;
    return std::string(buffer.data(), FormatGeneral(value, buffer));
}

// Writes the text without a terminator and returns its length, or 0 when the buffer is smaller
// than generalTextCapacity. That one check stands in for bounds checks on the writes below, so the
// capacity must cover the longest text of any branch.
size_t Culture::FormatGeneral(double value, std::span<char> out) const {
    auto put = [&](size_t at, std::string_view text) {
        std::memcpy(out.data() + at, text.data(), text.size());
        return at + text.size();
    };
    if (out.size() < generalTextCapacity) return 0;
    if (std::isnan(value)) return put(0, "NaN");
    // The inner put writes the sign and returns the position after it, where the outer one
    // continues.
    if (std::isinf(value)) return put(value < 0 ? put(0, minusSign) : 0, "Infinity");

    const DecimalDigits number = RoundToSignificant(value, 15);
    // Tested before the sign is written, so a zero gets no minus.
    if (number.IsZero()) return put(0, "0");

    size_t at = number.negative ? put(0, minusSign) : 0;
    const int e = number.exponent;
    // Exponents from -4 to 14 are written in full: 0.0001 and 100000000000000 stay fixed, while
    // 0.00001 becomes 1E-05 and 1000000000000000 becomes 1E+15.
    if (e > -5 && e < 15) {
        // Fixed notation.
        if (e >= 0) {
            // Places up to the units are filled with zeros once the digits run out: digits 15 with
            // exponent 3 give 1500.
            for (int i = 0; i <= e; ++i)
                out[at++] = i < number.count ? number.digits[static_cast<size_t>(i)] : '0';
            // Digits left over after the units form the fraction, so a whole number gets no
            // separator. Digits 12345 with exponent 1 give 12, the separator, then 345.
            if (number.count > e + 1) {
                out[at++] = decimalSeparator;
                for (int i = e + 1; i < number.count; ++i) out[at++] = number.digits[static_cast<size_t>(i)];
            }
        } else {
            out[at++] = '0';
            out[at++] = decimalSeparator;
            // Writes one zero for each place between the separator and the first digit: exponent
            // -3 gives two, as in 0.005, and exponent -1 gives none.
            for (int i = -1; i > e; --i) out[at++] = '0';
            for (int i = 0; i < number.count; ++i) out[at++] = number.digits[static_cast<size_t>(i)];
        }
        return at;
    }
    // Scientific notation: d[.ddd]E+XX with at least two exponent digits.
    out[at++] = number.digits[0];
    if (number.count > 1) {
        out[at++] = decimalSeparator;
        for (int i = 1; i < number.count; ++i) out[at++] = number.digits[static_cast<size_t>(i)];
    }
    out[at++] = 'E';
    at = e < 0 ? put(at, minusSign) : put(at, "+");
    const int magnitude = e < 0 ? -e : e;
    // Pads a single-digit exponent to two places: 7 is written 07, and 123 stays as it is.
    if (magnitude < 10) out[at++] = '0';
    auto written = std::to_chars(out.data() + at, out.data() + out.size(), magnitude);
    return static_cast<size_t>(written.ptr - out.data());
}

namespace {

// Whether a number text (in the form std::from_chars reads, sign included) that overflows a double is
// no larger in magnitude than the largest double rounded to 15 significant digits.
bool WithinLastRoundingStep(const char* text, size_t length) {
    std::string copy(text, length);
    // Only the magnitude is compared; the caller puts the sign back.
    if (!copy.empty() && copy.front() == '-') copy.erase(0, 1);
    // Compared a thousandth of the way down, where both fit a double: the text's exponent moves by 300.
    const size_t e = copy.find('e');
    std::string mantissa = e == std::string::npos ? copy : copy.substr(0, e);
    long exponent = e == std::string::npos ? 0 : std::strtol(copy.c_str() + e + 1, nullptr, 10);
    // "1.79769313486232e308" becomes "1.79769313486232e8", which equals the limit below and
    // passes; "1.8e308" becomes "1.8e8" and does not.
    const std::string scaled = mantissa + "e" + std::to_string(exponent - 300);
    double value = 0.0;
    const auto [end, error] =
        engine::charconv::from_chars(scaled.data(), scaled.data() + scaled.size(), value);
    // A number still out of range after the shift, such as 1e700, is refused here.
    if (error != std::errc() || end != scaled.data() + scaled.size()) return false;
    return value <= 1.79769313486232e8;
}

}  // namespace

// Returns nothing unless the whole text is one number. There are no thousands separators: "1,234"
// reads as 1.234, and "1.234,5" is refused at its second separator.
std::optional<double> Culture::ParseNumber(std::string_view text) const {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);

    bool negative = false;
    if (text.starts_with(unicodeMinus)) {
        negative = true;
        text.remove_prefix(unicodeMinus.size());
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Compared after the sign is removed, so both signs of infinity are recognised. A sign before
    // "NaN" is accepted and has no effect.
    if (EqualsIgnoreCase(text, "Infinity")) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();

    // Rewrite into the form std::from_chars reads: digits, '.', digits, 'e', sign, digits.
    std::array<char, 1100> normal;
    // The rewritten text is at most one character longer than the rest of the input, for the
    // leading minus, since the three-byte minus in an exponent shrinks to one. This check
    // therefore covers every write to the buffer below.
    if (text.size() + 2 > normal.size()) return std::nullopt;
    size_t length = 0;
    if (negative) normal[length++] = '-';
    size_t i = 0;
    int mantissaDigits = 0;
    // The decimal position of the first significant digit, for telling underflow from overflow.
    int magnitude = 0;
    bool separatorSeen = false;
    bool significantSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++mantissaDigits;
            // Zeros between the separator and the first significant digit lower the magnitude, and
            // digits before the separator raise it from the first significant one on: "0.005"
            // gives -2, "0.5" gives 0 and "123.4" gives 3.
            if (!significantSeen && c == '0' && separatorSeen) --magnitude;
            // Updated between the two magnitude steps, so the first significant digit before the
            // separator is itself counted.
            significantSeen = significantSeen || c != '0';
            if (!separatorSeen && significantSeen) ++magnitude;
            normal[length++] = c;
        } else if ((c == '.' || c == ',') && !separatorSeen) {
            separatorSeen = true;
            normal[length++] = '.';
        } else {
            break;
        }
    }
    // Refuses an empty text, a lone separator and "e5", none of which has a digit before the
    // exponent.
    if (mantissaDigits == 0) return std::nullopt;
    int exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        normal[length++] = 'e';
        ++i;
        std::string_view rest = text.substr(i);
        bool exponentNegative = false;
        if (rest.starts_with(unicodeMinus)) {
            exponentNegative = true;
            rest.remove_prefix(unicodeMinus.size());
        } else if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
            exponentNegative = rest.front() == '-';
            rest.remove_prefix(1);
        }
        // Six digits at most keep the exponent within an int, so the conversion below cannot
        // overflow. An "e" with nothing after it, or only a sign, is refused too.
        if (rest.empty() || rest.size() > 6) return std::nullopt;
        for (char c : rest) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
        if (exponentNegative) {
            normal[length++] = '-';
            // The sign goes into the text for the parser and into the number for the range test
            // further down.
            exponent = -exponent;
        }
        std::memcpy(normal.data() + length, rest.data(), rest.size());
        length += rest.size();
    }
    double value = 0.0;
    const auto [end, error] = engine::charconv::from_chars(normal.data(), normal.data() + length, value);
    if (end != normal.data() + length) return std::nullopt;
    // The error does not tell which end of the range was passed, so the estimate decides: "1e-400"
    // has magnitude 1 and exponent -400, a sum below zero, and reads as zero; "1e400" sums to 401
    // and is treated as too large.
    if (error == std::errc::result_out_of_range) {
        // Too small for a double reads as zero.
        if (magnitude + exponent < 0) return negative ? -0.0 : 0.0;
        // The largest double written with 15 significant digits rounds up past it
        // ("1.79769313486232E+308"); a text within that last rounding step reads as the largest double.
        // Anything larger is no number we could have written.
        if (WithinLastRoundingStep(normal.data(), length)) {
            return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        }
        return std::nullopt;
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace platform
