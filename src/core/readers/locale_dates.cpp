// The Mac desktop software's dates read into seconds.
#include "core/readers/locale_dates.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <utility>

#include "core/text/ascii_case.h"

namespace scrivlet {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kNoon = 12 * 3600;

// The parts of a date once its form is known; the slashed form's first two numbers are
// `first` and `second`, to be placed by the day order.
struct DateParts {
  enum class Form { kSlashed, kDayFirst, kYearFirst, kNamedMonth } form;
  int first = 0;
  int second = 0;
  int year = 0;
  std::optional<std::int64_t> seconds_of_day;
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  // Digits, from `min` to `max` of them; their count in `digits`.
  std::optional<int> Number(std::size_t min, std::size_t max, std::size_t* digits = nullptr) {
    std::size_t n = 0;
    int value = 0;
    while (pos_ + n < text_.size() && n < max && text_[pos_ + n] >= '0' && text_[pos_ + n] <= '9') {
      value = value * 10 + (text_[pos_ + n] - '0');
      ++n;
    }
    if (n < min || (pos_ + n < text_.size() && IsDigit(text_[pos_ + n]))) return std::nullopt;
    pos_ += n;
    if (digits != nullptr) *digits = n;
    return value;
  }
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::size_t Blanks() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return pos_ - start;
  }
  std::string_view Letters() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsAsciiLetter(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t pos) { pos_ = pos; }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  std::string_view text_;
  std::size_t pos_ = 0;
};

constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// 1 to 12 for a month's English name or its first three letters.
std::optional<int> MonthNamed(std::string_view word) {
  if (word.size() < 3) return std::nullopt;
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (EqualsIgnoringAsciiCase(word, kMonths[m]) ||
        (word.size() == 3 && EqualsIgnoringAsciiCase(word, kMonths[m].substr(0, 3)))) {
      return static_cast<int>(m + 1);
    }
  }
  return std::nullopt;
}

// A year of two digits or four.
std::optional<int> Year(Scanner& in) {
  std::size_t digits = 0;
  const std::optional<int> year = in.Number(2, 4, &digits);
  if (!year || digits == 3) return std::nullopt;
  if (digits == 4) return year;
  return *year + (*year >= 69 ? 1900 : 2000);
}

// "h:mm", "h:mm:ss", each with an optional AM or PM: seconds into the day.
std::optional<std::int64_t> TimeOfDay(Scanner& in) {
  const std::optional<int> hour = in.Number(1, 2);
  if (!hour || !in.Take(':')) return std::nullopt;
  const std::optional<int> minute = in.Number(2, 2);
  if (!minute || *minute > 59) return std::nullopt;
  int second = 0;
  if (in.Take(':')) {
    const std::optional<int> s = in.Number(2, 2);
    if (!s || *s > 59) return std::nullopt;
    second = *s;
  }
  const std::size_t before_mark = in.Position();
  in.Blanks();
  const std::string_view mark = in.Letters();
  const bool am = EqualsIgnoringAsciiCase(mark, "am");
  const bool pm = EqualsIgnoringAsciiCase(mark, "pm");
  int h = *hour;
  if (am || pm) {
    if (h < 1 || h > 12) return std::nullopt;
    h = h % 12 + (pm ? 12 : 0);
  } else {
    if (!mark.empty() || h > 23) return std::nullopt;
    in.Rewind(before_mark);
  }
  return std::int64_t{h} * 3600 + std::int64_t{*minute} * 60 + second;
}

std::optional<DateParts> DatePartsOf(std::string_view text) {
  Scanner in(text);
  in.Blanks();
  DateParts parts{};
  if (const std::string_view word = in.Letters(); !word.empty()) {
    // "June 13, 2009"
    const std::optional<int> month = MonthNamed(word);
    in.Take('.');
    if (!month || in.Blanks() == 0) return std::nullopt;
    const std::optional<int> day = in.Number(1, 2);
    if (!day) return std::nullopt;
    const bool comma = in.Take(',');
    if (in.Blanks() == 0 && !comma) return std::nullopt;
    const std::optional<int> year = in.Number(4, 4);
    if (!year) return std::nullopt;
    parts = {DateParts::Form::kNamedMonth, *day, *month, *year, {}};
  } else {
    std::size_t digits = 0;
    const std::optional<int> first = in.Number(1, 4, &digits);
    if (!first) return std::nullopt;
    if (digits == 4) {
      // "2009-06-13"
      if (!in.Take('-')) return std::nullopt;
      const std::optional<int> month = in.Number(1, 2);
      if (!month || !in.Take('-')) return std::nullopt;
      const std::optional<int> day = in.Number(1, 2);
      if (!day) return std::nullopt;
      parts = {DateParts::Form::kYearFirst, *day, *month, *first, {}};
    } else if (digits <= 2 && (in.Take('/') || in.Take('.'))) {
      const char separator = text[in.Position() - 1];
      const std::optional<int> second = in.Number(1, 2);
      if (!second || !in.Take(separator)) return std::nullopt;
      const std::optional<int> year = Year(in);
      if (!year) return std::nullopt;
      parts = {separator == '/' ? DateParts::Form::kSlashed : DateParts::Form::kDayFirst,
               *first,
               *second,
               *year,
               {}};
    } else if (digits <= 2 && in.Blanks() > 0) {
      // "13 June 2009"
      const std::optional<int> month = MonthNamed(in.Letters());
      in.Take('.');
      if (!month || in.Blanks() == 0) return std::nullopt;
      const std::optional<int> year = in.Number(4, 4);
      if (!year) return std::nullopt;
      parts = {DateParts::Form::kNamedMonth, *first, *month, *year, {}};
    } else {
      return std::nullopt;
    }
  }
  const bool comma = in.Take(',');
  if (in.Blanks() > 0 || comma) {
    if (!in.AtEnd()) {
      parts.seconds_of_day = TimeOfDay(in);
      if (!parts.seconds_of_day) return std::nullopt;
      in.Blanks();
    }
  }
  if (!in.AtEnd()) return std::nullopt;
  return parts;
}

std::optional<std::int64_t> DaysSince1970(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date}.time_since_epoch().count();
}

std::optional<std::int64_t> SecondsOf(const DateParts& parts, DayOrder order) {
  int day = parts.first;
  int month = parts.second;
  if (parts.form == DateParts::Form::kSlashed && order == kMonthFirst) std::swap(day, month);
  const std::optional<std::int64_t> days = DaysSince1970(parts.year, month, day);
  if (!days) return std::nullopt;
  return *days * kSecondsPerDay + parts.seconds_of_day.value_or(kNoon);
}

}  // namespace

unsigned DateOrders(std::string_view text) {
  const std::optional<DateParts> parts = DatePartsOf(text);
  if (!parts) return 0;
  unsigned orders = 0;
  for (const DayOrder order : {kMonthFirst, kDayFirst}) {
    if (SecondsOf(*parts, order)) orders |= order;
  }
  return orders;
}

bool IsLocaleTime(std::string_view text) {
  Scanner in(text);
  in.Blanks();
  if (!TimeOfDay(in)) return false;
  in.Blanks();
  return in.AtEnd();
}

std::optional<std::int64_t> ParseLocaleDate(std::string_view text, DayOrder order) {
  const std::optional<DateParts> parts = DatePartsOf(text);
  if (!parts) return std::nullopt;
  return SecondsOf(*parts, order);
}

}  // namespace scrivlet
