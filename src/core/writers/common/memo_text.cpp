// The memo text converter's table of what each marked byte becomes.
#include "core/writers/common/memo_text.h"

namespace scrivlet::memo_text {

HitTable::HitTable(const MemoTextTable& table) {
  const std::array<XmlCharacter, 256>& xml = HandheldXmlTable();
  for (std::size_t b = 0; b < 256; ++b) {
    const auto copy = [this, b](const char* text, std::size_t size) {
      std::memcpy(Texts[b], text, size);
      Sizes[b] = static_cast<std::uint8_t>(size);
    };
    switch (table.Kinds[b]) {
      case ByteKind::kReplaced:
      case ByteKind::kMarker:
        copy(table.Pieces[b].Text, table.Pieces[b].Size);
        break;
      case ByteKind::kHandheld:
        copy(xml[b].Utf8, xml[b].Size);
        Replaced[b] = xml[b].Replaced;
        break;
      case ByteKind::kBlank:
        copy(table.FixedBlank.Text, table.FixedBlank.Size);
        break;
      case ByteKind::kPlain:
      case ByteKind::kLineEnd: {
        const char itself = static_cast<char>(b);
        copy(&itself, 1);
        break;
      }
    }
  }
}

}  // namespace scrivlet::memo_text
