// The page's drawings: an image line in the memo's section, its JPEG file beside the page.
#pragma once

#include <string>
#include <string_view>

#include "core/readers/memo_list.h"
#include "core/writers/common/drawing_export.h"

namespace scrivlet {

// The name of a memo's image file in the page's folder: the prefix (DrawingImageName) and
// the record id made one safe file name as the Markdown folder's are made (SafeFileName), so
// that a prefix with "/", "\\", "..", a drive or a device name stays a plain name in the
// page's folder; ".jpg".
std::string PageImageName(std::string_view prefix, std::int32_t record_id);

// For each memo with a drawing, the line "<P><img src="<name>">" and the file <name> in
// `folder` (PageImageName: the settings' prefix and the memo's record id). The files are
// written on as the page goes on (DrawingExporter) and staged: Finish waits for them, and
// Replace puts them in place, once the page is complete. Destroyed before, the images
// leave the old files as they were.
class PageImages {
 public:
  // `folder` is the page's, as FolderPart gives it (with its separator, or empty).
  PageImages(const DrawingLookup& drawings, std::string_view prefix, std::string folder);

  // Appends the memo's image line to `text` and exports its drawing, when it has one.
  void AppendImageLine(std::string& text, const TPMemo& memo);
  // Waits until every file is written; raises the first failure.
  void Finish() { exporter_.Finish(); }
  // After Finish: the new images in place of the old; raises the first failure.
  void Replace() { exporter_.ReplaceStaged(); }

 private:
  const DrawingLookup& drawings_;
  std::string prefix_;
  std::string folder_;
  DrawingExporter exporter_;
};

}  // namespace scrivlet
