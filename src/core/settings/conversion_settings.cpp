// Defaults and built-in template lines of the conversion settings.
#include "core/settings/conversion_settings.h"

#include <string_view>

namespace scrivlet {

// Builds the stock header and footer lines and the matching editor texts, which start-up compares
// with a loaded template file to decide whether it counts as a change. Both texts are joined from
// the same built-in lines, so an edit to those lines moves the comparison with it.
std::string HomePageLinkText() {
  std::string_view address = kHomePageAddress;
  std::size_t scheme = address.find("://");
  // The 3 skips "://" itself; an address without it is kept whole.
  if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
  return std::string(address);
}

LineList BuiltInHeaderLines() {
  return {
      "<HTML>",
      "<Body bgcolor=\"#F3F4C1\" text=\"#000080\">",
      "<FONT FACE=\"Arial\">",
      "<Center><H1> Pilot Memo Pad </H1></Center><BR>",
  };
}

LineList BuiltInFooterLines() {
  return {
      "<center><h3>This page was converted from a U.S.Robotics Pilot Memo Pad file by "
      "Scrivlet.exe",
      std::string("<BR> For more info, visit <a href=\"") + kHomePageAddress + "\">" +
          HomePageLinkText() + "</a>",
      "</FONT></BODY></HTML>",
  };
}

std::string InitialHeaderText() {
  LineList lines = BuiltInHeaderLines();
  lines.emplace_back();
  return JoinLinesCrLf(lines);
}

std::string InitialFooterText() { return JoinLinesCrLf(BuiltInFooterLines()); }

}  // namespace scrivlet
