#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A local date and time of day, as the device's clock shows it.
struct DateTimeParts {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
};

// How the device writes numbers: its decimal separator and minus sign, taken from the locale named in the
// environment (LC_ALL, then LC_NUMERIC, then LANG) through a small table of language and region codes; the
// process's C locale is never touched. A Culture is a small value; the game session takes one from the
// environment and provides it to the scene's services, and tests build one from a locale name.
//
// FormatGeneral writes a double the way the game's stored number texts and labels expect: at most 15
// significant digits, fixed notation for decimal exponents from -4 to 14 (0.0001) and otherwise "1E+20",
// "1E-05" or "1.5E-07" (at least two exponent digits), no digit grouping. ParseNumber reads such a text back
// and accepts either decimal separator, so a text written under another culture still reads.
class Culture {
  public:
    // Enough for every text FormatGeneral writes ("-1.23456789012346E-308" and the like).
    static constexpr size_t generalTextCapacity = 32;

    // The invariant culture: decimal point, "-".
    Culture() = default;

    // From a POSIX locale name such as "de_DE.UTF-8", "pl_PL", "en_US.UTF-8@euro", "C" or "".
    static Culture FromLocaleName(std::string_view localeName);
    // From LC_ALL, then LC_NUMERIC, then LANG (the first one set and not empty).
    static Culture FromEnvironment();

    char DecimalSeparator() const { return decimalSeparator; }
    // "-" or, for the languages whose number format uses it, U+2212 (UTF-8).
    std::string_view MinusSign() const { return minusSign; }
    // The two- or three-letter language code of the locale ("de"); empty for the C locale.
    std::string_view Language() const { return std::string_view(language, languageLength); }

    std::string FormatGeneral(double value) const;
    // Writes the text into `out` (at least generalTextCapacity chars) and returns its length.
    size_t FormatGeneral(double value, std::span<char> out) const;

    // Reads a decimal number: optional sign ("-", "+" or U+2212), digits with at most one '.' or ',',
    // optional exponent (E or e, sign, digits), surrounding spaces allowed; also "NaN", "Infinity" and
    // "-Infinity". Returns nothing for anything else, including numbers beyond the range of a double.
    std::optional<double> ParseNumber(std::string_view text) const;

    // A date with a time the way the culture's general date-and-time form writes it, with seconds:
    // "1/2/2027 9:27:05 AM" (United States), "02/01/2027 09:27:05" (United Kingdom, France),
    // "02.01.2027 09:27:05" (Germany, Poland), "2027-01-02 09:27:05" (Sweden), "2027/01/02 9:27:05"
    // (Japan), "01/02/2027 09:27:05" (invariant). Languages outside the table take the invariant form.
    std::string FormatDateTime(const DateTimeParts& when) const;

    enum class DateForm : uint8_t { Invariant, MonthDayAmPm, DaySlash, DayDot, IsoDash, YearSlash };
    DateForm dateForm() const { return dateForm_; }

  private:
    static DateForm DateFormOf(std::string_view language, std::string_view region);

    DateForm dateForm_ = DateForm::Invariant;
    char decimalSeparator = '.';
    std::string_view minusSign = "-";
    char language[4] = {};
    size_t languageLength = 0;
};

// The language part of a POSIX locale name, lower case ("pl_PL.UTF-8" -> "pl"); empty for "C", "POSIX"
// and names that carry no language.
std::string LanguageOfLocale(std::string_view localeName);

// The device's interface language from LC_ALL, LC_MESSAGES or LANG (the first one set and not empty) as a
// two- or three-letter code; empty when the environment names none.
std::string DeviceLanguage();

}  // namespace platform
