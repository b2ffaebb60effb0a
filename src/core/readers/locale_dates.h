// Dates and times as the Mac desktop software writes them in its user's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace scrivlet {

// Which way round a date's day and month stand when slashes alone can't tell: "5/6/2009" is
// 6 May in the US and 5 June in much of Europe.
enum DayOrder : unsigned {
  kMonthFirst = 1u << 0,
  kDayFirst = 1u << 1,
};

// The day orders under which `text` is a date (DateOrders): both for "5/6/2009", one for
// "13/6/2009" or "6/13/2009", both for a form whose order its separators fix ("13.6.2009",
// "2009-06-13", "June 13, 2009"); 0 when it is no date of the forms below.
unsigned DateOrders(std::string_view text);

// The date as seconds since 1970-01-01 UTC, reading slashed dates in `order`. The forms:
// month/day/year or day/month/year (two- or four-digit years; 69 to 99 are 1969 to 1999,
// 00 to 68 are 2000 to 2068), day.month.year, year-month-day, and English month names, full
// or in three letters ("June 13, 2009", "13 Jun 2009"); each with an optional time after a
// blank, "3:45 PM", "3:45:10 pm" or "15:45". A time is taken as UTC, for the export names no
// zone; a date without one is that day at 12:00 UTC, so that no time zone moves it to
// another day. nullopt when the text is none of these or names no real day or time.
std::optional<std::int64_t> ParseLocaleDate(std::string_view text, DayOrder order);

// True when `text` is a time of day of the forms above, alone.
bool IsLocaleTime(std::string_view text);

}  // namespace scrivlet
