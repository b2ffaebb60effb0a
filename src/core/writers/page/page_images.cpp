// The page's drawings: an image line in the memo's section, its JPEG file beside the page.
#include "core/writers/page/page_images.h"

#include <utility>

#include "core/text/handheld_text.h"
#include "core/text/utf8.h"
#include "core/text/windows_1252.h"
#include "core/writers/common/safe_file_name.h"

namespace scrivlet {

std::string PageImageName(std::string_view prefix, std::int32_t record_id) {
  const std::string name = DrawingImageName(prefix, record_id);
  const std::string_view base = std::string_view(name).substr(0, name.size() - 4);
  constexpr std::size_t kMost = kMostFileNameCharacters - 4;
  // The name keeps the prefix's own bytes: UTF-8 as it is, else the Windows-1252 bytes it
  // decodes from (decoding and encoding again gives them back).
  const std::string safe = IsUtf8(base) ? SafeFileName(base, kMost)
                                        : EncodeWindows1252(SafeFileName(SettingText(base), kMost));
  return safe + ".jpg";
}

PageImages::PageImages(const DrawingLookup& drawings, std::string_view prefix, std::string folder)
    : drawings_(drawings),
      prefix_(prefix),
      folder_(std::move(folder)),
      exporter_(DrawingExporter::Files::kStaged) {}

void PageImages::AppendImageLine(std::string& text, const TPMemo& memo) {
  const MonochromeBitmap* drawing = drawings_(memo.RecordId);
  if (drawing == nullptr) return;
  const std::string name = PageImageName(prefix_, memo.RecordId);
  text += "<P><img src=\"";
  text += name;
  text += "\">\r\n";
  exporter_.Export(*drawing, folder_ + name);
}

}  // namespace scrivlet
