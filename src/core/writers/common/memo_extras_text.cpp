// A memo's extras as the exports write them.
#include "core/writers/common/memo_extras_text.h"

#include <chrono>
#include <cstdio>

#include "core/writers/common/note_names.h"

namespace scrivlet {

std::string SecondTag(const MemoExtras* extras, std::string_view first_tag, bool utf8) {
  if (extras == nullptr || extras->SecondCategory.empty()) return {};
  std::string tag = TagName(extras->SecondCategory, utf8);
  if (SameTag(tag, first_tag)) tag.clear();
  return tag;
}

std::string UtcDateText(std::int64_t seconds, bool basic) {
  // Worked out here rather than by gmtime: the Windows one takes no date before 1970.
  using std::chrono::days;
  const std::int64_t day_count = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const std::int64_t in_day = seconds - day_count * 86400;
  const std::chrono::year_month_day date{std::chrono::sys_days{days{day_count}}};
  char text[32];
  std::snprintf(text, sizeof text,
                basic ? "%04d%02u%02uT%02d%02d%02dZ" : "%04d-%02u-%02uT%02d:%02d:%02dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(in_day / 3600),
                static_cast<int>(in_day / 60 % 60), static_cast<int>(in_day % 60));
  return text;
}

}  // namespace scrivlet
