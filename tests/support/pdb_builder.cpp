// Builds Memo PLUS backup databases byte by byte.
#include "support/pdb_builder.h"

#include <stdexcept>

namespace scrivlet::testing {
namespace {

constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kRecordListEntrySize = 8;
constexpr std::size_t kGapSize = 2;
constexpr int kWidth = 160;
constexpr int kHeight = 140;

void AppendU16BE(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

void AppendU32BE(std::string& out, std::uint32_t value) {
  AppendU16BE(out, value >> 16);
  AppendU16BE(out, value & 0xFFFF);
}

std::string NulPadded(std::string_view text, std::size_t size) {
  std::string field(text);
  field.resize(size, '\0');
  return field;
}

std::string Variant1Header(std::int32_t record_id, bool has_drawing) {
  std::string header;
  AppendU32BE(header, static_cast<std::uint32_t>(record_id));
  header.push_back('\0');
  header.push_back(has_drawing ? '\x01' : '\0');
  header.append(8, '\0');
  return header;
}

}  // namespace

std::string PalmDatabase(std::string_view type_and_creator,
                         const std::vector<std::string>& records) {
  if (type_and_creator.size() != 8) throw std::invalid_argument("type and creator take 8 bytes");
  if (records.size() > 0xFFFF) throw std::invalid_argument("a database holds 65535 records");
  std::string out = NulPadded("MemoPlusDrawingDB", 32);
  out.append(60 - 32, '\0');  // attributes, version, dates, counters, info offsets
  out.append(type_and_creator);
  AppendU32BE(out, 0);  // unique-id seed
  AppendU32BE(out, 0);  // next record list
  AppendU16BE(out, static_cast<std::uint32_t>(records.size()));

  std::size_t offset = kHeaderSize + kRecordListEntrySize * records.size() + kGapSize;
  for (std::size_t i = 0; i < records.size(); ++i) {
    AppendU32BE(out, static_cast<std::uint32_t>(offset));
    // Attributes 0 in the high byte, then the 3-byte unique id, counting from 1.
    AppendU32BE(out, static_cast<std::uint32_t>(i + 1));
    offset += records[i].size();
  }
  out.append(kGapSize, '\0');
  for (const std::string& record : records) out.append(record);
  return out;
}

std::string DrawingBytes(const std::vector<Pixel>& black_pixels) {
  std::string bytes(kWidth / 8 * kHeight, '\0');
  for (const Pixel& pixel : black_pixels) {
    if (pixel.x < 0 || pixel.x >= kWidth || pixel.y < 0 || pixel.y >= kHeight) {
      throw std::invalid_argument("pixel outside the drawing");
    }
    std::size_t byte = static_cast<std::size_t>(pixel.y * (kWidth / 8) + pixel.x / 8);
    bytes[byte] = static_cast<char>(static_cast<unsigned char>(bytes[byte]) | 0x80 >> pixel.x % 8);
  }
  return bytes;
}

std::string TitleField(std::string_view title) {
  if (title.size() > 16) throw std::invalid_argument("a title field holds 16 bytes");
  return NulPadded(title, 16);
}

std::string Variant1Record(std::int32_t record_id, std::string_view title) {
  return Variant1Header(record_id, false) + std::string(title) + '\0';
}

std::string Variant1Record(std::int32_t record_id, std::string_view title,
                           std::string_view drawing) {
  return Variant1Header(record_id, true) + std::string(title) + '\0' + std::string(drawing);
}

std::string Variant2Record(std::string_view title, std::string_view drawing) {
  return TitleField(title) + std::string(drawing);
}

std::string Variant3Record(std::string_view title, std::string_view drawing) {
  return '\x01' + TitleField(title) + std::string(drawing);
}

std::string Variant3NoteRecord(std::string_view title, std::string_view note, std::uint8_t flag) {
  if (flag == 1) throw std::invalid_argument("flag 1 means a drawing follows");
  return static_cast<char>(flag) + TitleField(title) + std::string(note) + '\0';
}

std::string Variant4Record(std::string_view title, std::string_view note) {
  return TitleField(title) + std::string(note) + '\0';
}

}  // namespace scrivlet::testing
