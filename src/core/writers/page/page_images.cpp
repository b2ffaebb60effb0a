// The page's drawings: an image line in the memo's section, its JPEG file beside the page.
#include "core/writers/page/page_images.h"

#include <utility>

namespace scrivlet {

PageImages::PageImages(const DrawingLookup& drawings, std::string_view prefix, std::string folder)
    : drawings_(drawings), prefix_(prefix), folder_(std::move(folder)) {}

void PageImages::AppendImageLine(std::string& text, const TPMemo& memo) {
  const MonochromeBitmap* drawing = drawings_(memo.RecordId);
  if (drawing == nullptr) return;
  const std::string name = DrawingImageName(prefix_, memo.RecordId);
  text += "<P><img src=\"";
  text += name;
  text += "\">\r\n";
  exporter_.Export(*drawing, folder_ + name);
}

}  // namespace scrivlet
