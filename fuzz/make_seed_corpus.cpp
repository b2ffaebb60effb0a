// make_seed_corpus: writes the fuzzers' seed files, built with the tests' byte builders,
// into OUTPUT/archive and OUTPUT/drawing_db (the committed corpus is fuzz/corpus).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/file_io.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"

namespace {

using scrivlet::testing::ArchiveMemo;
using scrivlet::testing::MemoPadBuilder;
namespace pdb = scrivlet::testing;

using Seeds = std::vector<std::pair<std::string, std::string>>;

Seeds ArchiveSeeds() {
  Seeds seeds;
  seeds.emplace_back("demo.dat", pdb::DemoMemoPadArchive());
  seeds.emplace_back("empty-archive.dat", MemoPadBuilder().FirstString("").Build());

  // Every memo field in its edge forms: statuses, private bytes, an index no category
  // carries, a category taking index 0, a NUL inside the text, an extended text length.
  MemoPadBuilder fields;
  fields.FirstString("C:\\P\\m.dat")
      .SecondString("x", MemoPadBuilder::LengthForm::kExtended)
      .Category(0, "zero")
      .Category(3, "work")
      .Category(2, "Home")
      .Category(3, "_misc");
  fields.Memo({.record_id = 1, .status = 0, .text = "Title\r\nbody", .category_index = 3})
      .Memo({.record_id = -2, .status = 4, .text = "deleted", .category_index = 2})
      .Memo({.record_id = 3, .status = 128, .text = "", .private_flag = 1, .category_index = 9})
      .Memo({.record_id = 4, .status = 129, .text = std::string("a\0b", 3), .category_index = 0})
      .Memo({.record_id = 5, .text = std::string(300, ' ') + "\t<&>\r", .private_flag = 2});
  seeds.emplace_back("memo-fields.dat", fields.Build());

  // A field count that is not a multiple of 6, and one that is negative.
  seeds.emplace_back("field-count-13.dat", MemoPadBuilder()
                                               .Memo({.record_id = 7, .text = "one"})
                                               .Memo({.record_id = 8, .text = "two"})
                                               .FieldCount(13)
                                               .Build());
  seeds.emplace_back("field-count-negative.dat", MemoPadBuilder().FieldCount(-6).Build());
  return seeds;
}

Seeds DrawingDbSeeds() {
  const std::string drawing = pdb::DrawingBytes({{0, 0}, {159, 0}, {80, 70}, {159, 139}});
  Seeds seeds;
  seeds.emplace_back(
      "variant1.pdb",
      pdb::PalmDatabase(pdb::kMemoPlusVariant1, {pdb::Variant1Record(9000001, "Map", drawing),
                                                 pdb::Variant1Record(9000002, "no drawing"),
                                                 pdb::Variant1Record(-2, "", drawing)}));
  // A stray byte before the second record: its header is read again one byte later.
  seeds.emplace_back(
      "variant1-stray-byte.pdb",
      pdb::PalmDatabase(pdb::kMemoPlusVariant1, {pdb::Variant1Record(1, "a") + '\x07',
                                                 pdb::Variant1Record(2, "b", drawing)}));
  seeds.emplace_back("variant2.pdb",
                     pdb::PalmDatabase(pdb::kMemoPlusVariant2,
                                       {pdb::Variant2Record("sixteen bytes!!!", drawing)}));
  seeds.emplace_back("variant3.pdb",
                     pdb::PalmDatabase(pdb::kMemoPlusVariant3,
                                       {pdb::Variant3Record("sketch", drawing),
                                        pdb::Variant3NoteRecord("note", "text\r\nmore", 2)}));
  seeds.emplace_back("variant4.pdb", pdb::PalmDatabase(pdb::kMemoPlusVariant4,
                                                       {pdb::Variant4Record("first", "a note"),
                                                        pdb::Variant4Record("", "")}));
  seeds.emplace_back("no-records.pdb", pdb::PalmDatabase(pdb::kMemoPlusVariant1, {}));
  return seeds;
}

void WriteSeeds(const std::filesystem::path& folder, const Seeds& seeds) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : seeds) {
    scrivlet::WriteFileAtomically((folder / name).string(), bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path output = argv[1];
    WriteSeeds(output / "archive", ArchiveSeeds());
    WriteSeeds(output / "drawing_db", DrawingDbSeeds());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
