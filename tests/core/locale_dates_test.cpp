// The Mac desktop software's date forms read into UTC seconds, and those written back.
#include "core/readers/locale_dates.h"

#include <gtest/gtest.h>

#include <string>

#include "core/writers/common/memo_extras_text.h"

namespace scrivlet {
namespace {

std::string Read(const char* text, DayOrder order) {
  const std::optional<std::int64_t> seconds = ParseLocaleDate(text, order);
  return seconds ? UtcDateText(*seconds, false) : "(none)";
}

TEST(LocaleDatesTest, EachLocaleFormReadsAsItsDayAndTime) {
  const struct {
    const char* text;
    DayOrder order;
    const char* utc;
  } kCases[] = {
      // A date alone is noon, so that no time zone moves it to another day.
      {"6/27/09", kMonthFirst, "2009-06-27T12:00:00Z"},
      {"6/27/2009 3:45 PM", kMonthFirst, "2009-06-27T15:45:00Z"},
      {"27/6/2009", kDayFirst, "2009-06-27T12:00:00Z"},
      {"27.06.2009 15:45", kMonthFirst, "2009-06-27T15:45:00Z"},
      {"2009-06-27 3:45:10 pm", kMonthFirst, "2009-06-27T15:45:10Z"},
      {"June 27, 2009", kMonthFirst, "2009-06-27T12:00:00Z"},
      {"27 Jun 2009 9:05 am", kDayFirst, "2009-06-27T09:05:00Z"},
      {"1/1/00 12:00 AM", kMonthFirst, "2000-01-01T00:00:00Z"},
      {"2/29/2008 12:30 PM", kMonthFirst, "2008-02-29T12:30:00Z"},
      // Two-digit years from 69 are the 1900s; days before 1970 are written too.
      {"6/27/69", kMonthFirst, "1969-06-27T12:00:00Z"},
      // No real day or time, or no form of the locales.
      {"2/29/2009", kMonthFirst, "(none)"},
      {"13/13/2009", kDayFirst, "(none)"},
      {"27/6/2009", kMonthFirst, "(none)"},
      {"6/27/2009 24:00", kMonthFirst, "(none)"},
      {"6/27/2009 13:00 PM", kMonthFirst, "(none)"},
      {"6/27/2009 3:45 PMx", kMonthFirst, "(none)"},
      {"6/27/209", kMonthFirst, "(none)"},
      {"6-27-2009", kMonthFirst, "(none)"},
      {"Juneteenth 27, 2009", kMonthFirst, "(none)"},
      {"Not Private", kMonthFirst, "(none)"},
      {"", kMonthFirst, "(none)"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Read(c.text, c.order), c.utc) << c.text;
  }
  EXPECT_EQ(UtcDateText(1246117500, true), "20090627T154500Z");
}

TEST(LocaleDatesTest, OnlySlashedDatesLeaveTheDayOrderOpen) {
  EXPECT_EQ(DateOrders("5/6/2009"), kMonthFirst | kDayFirst);
  EXPECT_EQ(DateOrders("13/6/2009 10:00"), kDayFirst);
  EXPECT_EQ(DateOrders("6/13/2009"), kMonthFirst);
  EXPECT_EQ(DateOrders("5.6.2009"), kMonthFirst | kDayFirst);
  EXPECT_EQ(DateOrders("13/13/2009"), 0u);
  EXPECT_TRUE(IsLocaleTime("3:45 PM"));
  EXPECT_TRUE(IsLocaleTime("15:45:10"));
  EXPECT_FALSE(IsLocaleTime("6/27/2009"));
}

}  // namespace
}  // namespace scrivlet
