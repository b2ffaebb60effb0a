// make_seed_corpus: writes the fuzzers' seed files, built with the tests' byte builders,
// into OUTPUT/archive, OUTPUT/drawing_db, OUTPUT/memo_db, OUTPUT/profile, OUTPUT/text_encoding
// and OUTPUT/manifest (the committed corpus is fuzz/corpus).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/file_writer.h"
#include "core/platform/md5.h"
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

  // Files of other kinds, refused by their signatures: another application's archive tag, the
  // newer apps' archive, a Jet database's first page, another handheld database.
  seeds.emplace_back("address-archive.dat", MemoPadBuilder().Tag({"\x00\x01\x42\x41", 4}).Build());
  seeds.emplace_back("newer-apps.dat", std::string("\xCA\xFE\xBA\xBE\x01\x00\x00\x00", 8));
  std::string jet = std::string("\x00\x01\x00\x00Standard Jet DB", 19);
  jet.resize(2048, '\0');
  seeds.emplace_back("jet.mdb", jet);
  // J-Pilot's memo export: UTF-8, quotes doubled, a memo of several lines, a private one.
  seeds.emplace_back("jpilot.csv",
                     "CSV memo version 2.0.1: Category, Private, Memo Text\n"
                     "\"Business\",\"0\",\"Plan \"\"A\"\"\nCaf\xC3\xA9 \xE2\x82\xAC"
                     "5\"\n"
                     "\"Unfiled\",\"1\",\"Secret\"\n\"\",\"0\",\"\"\n");
  // The desktop software 6.x's export, comma- and tab-separated, one row quoting only its text.
  seeds.emplace_back("desktop.csv",
                     "\"Plan \"\"A\"\"\r\nstep\",\"0\",\"Work\"\r\n\"Secret\",1,Unfiled\r\n");
  seeds.emplace_back("desktop.tab",
                     "\"Plan\rstep\"\t\"0\"\t\"Work\"\r\n\"Secret\"\t\"1\"\t\"\"\r\n");
  // The Mac desktop software's Tab & Return export: Mac Roman, 0xA6 line breaks, US and
  // European dates with times, two categories, the private column's words.
  seeds.emplace_back("mac.txt",
                     "Plan\tPlan\xA6step 1\t10:00 AM\t7/1/09\t6/27/09 3:45 PM\tWork\tHome\t"
                     "Not Private\rCaf\x8E\tcr\x8Fme \xDB\t\t\t2009-06-28\t\tCaf\x8Es\tPrivate\r"
                     "\rSecret\t\t\t\tJune 27, 2009\tWork\tWork\tPrivate\r");
  seeds.emplace_back("mac-day-first.txt",
                     "Notiz\t\t15:45\t27.06.2009\t13/6/2009 15:45\tArbeit\t\tNicht privat\r"
                     "Geheim\t\t\t\t5/6/2009\t\t\tPrivat\r");
  seeds.emplace_back("address.pdb",
                     pdb::PalmDatabase("AddressDB", "DATAaddr", "", {{"x", 0x40, 1}}));
  return seeds;
}

Seeds DrawingDbSeeds() {
  // One set of points serves each seed here that has a drawing, so those seeds differ in their
  // record form and not in the picture.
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
  // The text is exactly 16 characters (7 + 1 + 5 + 3); keep that length when changing it.
  seeds.emplace_back("variant2.pdb",
                     pdb::PalmDatabase(pdb::kMemoPlusVariant2,
                                       {pdb::Variant2Record("sixteen bytes!!!", drawing)}));
  // Two kinds of record in one database: one with a drawing, then one with a note and none.
  seeds.emplace_back("variant3.pdb",
                     pdb::PalmDatabase(pdb::kMemoPlusVariant3,
                                       {pdb::Variant3Record("sketch", drawing),
                                        pdb::Variant3NoteRecord("note", "text\r\nmore", 2)}));
  // The second record has both its strings empty, after one that has both filled.
  seeds.emplace_back("variant4.pdb", pdb::PalmDatabase(pdb::kMemoPlusVariant4,
                                                       {pdb::Variant4Record("first", "a note"),
                                                        pdb::Variant4Record("", "")}));
  seeds.emplace_back("no-records.pdb", pdb::PalmDatabase(pdb::kMemoPlusVariant1, {}));
  return seeds;
}

Seeds MemoDbSeeds() {
  Seeds seeds;
  seeds.emplace_back("demo.pdb", pdb::DemoMemoDatabase());
  // Every attribute, a bare CR, an LF first, a text without its NUL, an empty record, and
  // index 0 named otherwise.
  seeds.emplace_back(
      "attributes.pdb",
      pdb::PalmDatabase("MemoDB", pdb::kMemoPadDatabase,
                        pdb::MemoAppInfo({"Misc", "work", "Home", "", "_misc", "sixteen bytes!!!"}),
                        {{std::string("Title\nbody\r\nmore\rend\0", 21), 0x41, 1},
                         {std::string("\nsecret\0", 8), 0x52, 2},
                         {"", 0x80, 3},
                         {"no NUL", 0x9F, 0xFFFFFF}}));
  seeds.emplace_back("memos-app.pdb", pdb::MemoDatabase({"Unfiled", "Work"},
                                                        {{.text = "one\ntwo", .category_index = 1}},
                                                        pdb::kMemosDatabase));
  seeds.emplace_back("no-app-info.pdb", pdb::PalmDatabase("MemoDB", pdb::kMemoPadDatabase, "",
                                                          {{std::string("a\0", 2), 0, 1}}));
  seeds.emplace_back("no-records.pdb", pdb::MemoDatabase({"Unfiled"}, {}));
  seeds.emplace_back("memo32.pdb",
                     pdb::MemoDatabase({"Unfiled"}, {{.text = "long\nmemo"}}, "DATApn32"));
  return seeds;
}

// Settings files: the demo's, and the forms a hand-edited file takes.
Seeds ProfileSeeds() {
  Seeds seeds;
  seeds.emplace_back(
      "demo.ini",
      "; Settings of the demo conversion (scripts/demo.sh copies this folder to build/demo).\r\n"
      "[File Locations]\r\n"
      "Input=Memopad/Memopad.dat\r\n"
      "Output=MemoPad.htm\r\n"
      "[Page Settings]\r\n"
      "Title=Demo Memos\r\n"
      "SpaceMode=1\r\n"
      "Advanced=0\r\n"
      "ExcludePrivate=1\r\n"
      "[Categories]\r\n"
      "Unfiled=1\r\n"
      "Books=1\r\n"
      "Business=1\r\n"
      "errands=1\r\n"
      "Personal=1\r\n"
      "Recipes=1\r\n"
      "_Archive=0\r\n"
      "[Memo PLUS]\r\n"
      "DoDrawings=1\r\n"
      "Prefix=MPD\r\n");
  // A single string, joined from adjacent literals, that mixes LF, CRLF and a bare CR as line ends
  // and stops without one. The space after \xE9 also ends the escape, which would otherwise take
  // in any hex digits that follow. 4294967295 is 2^32 - 1, one more than an unsigned 32-bit number
  // can be raised to without wrapping to 0.
  seeds.emplace_back("hand-edited.ini",
                     "; notes\n"
                     "  [ page settings ]  \n"
                     "TITLE =  My <b>memos</b> \xE9 \n"
                     "spacemode=0x2\n"
                     "Advanced=-0\n"
                     "Title=second, not read\n"
                     "\n"
                     "[Categories]\r\n"
                     "Work=1\r\n"
                     ";Home=1\r\n"
                     "a=b=1\r"
                     "[Empty]\r\n"
                     "[Memo PLUS]\r\n"
                     "DoDrawings=4294967295\r\n"
                     "Prefix=\r\n"
                     "[Mine]\r\n"
                     "kept=yes");
  // Numbers at the edge of 32 bits: -2147483648 is -2^31, the lowest signed value, and 0xFFFFFFFF
  // has all 32 bits set. The others try a plus sign, a key with nothing after it and a value with
  // spaces on both sides.
  seeds.emplace_back("numbers.ini",
                     "[Page Settings]\r\nSpaceMode=-2147483648\r\nAdvanced=0xFFFFFFFF\r\n"
                     "ExcludePrivate=+1\r\n[File Locations]\r\nInput=\r\nOutput= page.htm \r\n");
  seeds.emplace_back("empty.ini", "");
  return seeds;
}

// The character-set decoder's: a byte naming the set (TextEncoding's order), then its text,
// with category names before a NUL for the detection.
Seeds TextEncodingSeeds() {
  using namespace std::string_literals;
  Seeds seeds;
  seeds.emplace_back("shift_jis.txt",
                     "\x02\x96\xA2\x95\xAA\x97\xDE\x01Work\0\x83\x5C\x83\x74\x83\x67 "
                     "\x95\x5C\x8E\xA6\r\n\x8B\x8D\x93\xFB\x83"s);
  seeds.emplace_back("gbk.txt", "\x03Unfiled\0\xD6\xD0\xCE\xC4\x81\x40\x80\xD6 "s);
  seeds.emplace_back("big5.txt", "\x04\0\xB3\x5C\xA5\x5C\xAF\xE0\xA2\xCC\xA4\n"s);
  seeds.emplace_back("euc-kr.txt", "\x05\0\xC7\xD1\xB1\xB9\xBE\xEE \x8C\x63"s);
  seeds.emplace_back("windows-1251.txt", "\x07\xD0\xE0\xE1\xEE\xF2\xE0\0\xCF\xF0\xE8\xE2\xE5\xF2"s);
  seeds.emplace_back("windows-1252.txt", "\x01Non class\xE9\0Caf\xE9 \x18\x81\x9D\x95"s);
  seeds.emplace_back("utf-8.txt", "\x0D\xC3\xA9\xC3\x28\xE2\x82\xF0\x9F\x98\x80"s);
  return seeds;
}

// Manifests of a managed folder: this version's (digests, one a stopped run was about to
// write), an earlier version's (none), and lines that lead outside.
Seeds ManifestSeeds() {
  const std::string one = scrivlet::LowercaseHex(scrivlet::Md5Of("one"));
  const std::string two = scrivlet::LowercaseHex(scrivlet::Md5Of("two"));
  Seeds seeds;
  seeds.emplace_back("digests.txt", "# the files\n../index.md\t" + one + "\nBooks/a.md\t" + one +
                                        "\nBooks/b.md\t" + two + "\t+" + one + "\n");
  seeds.emplace_back("earlier.txt", "# the files\nBooks/a.md\r\nBooks/b.md\r\n");
  seeds.emplace_back("outside.txt", "../mine.md\t" + one +
                                        "\n../../x.md\n/abs.md\nBooks\\..\\x.md\n" +
                                        "Books/a.md/c.md\t" + one + "\n");
  return seeds;
}

// Writes each seed under its own name in the folder. Nothing is deleted, so the file of a seed
// that was renamed or dropped from its list stays until it is removed by hand.
void WriteSeeds(const std::filesystem::path& folder, const Seeds& seeds) {
  // Makes missing parent folders too and accepts a folder that is already there, so the tool can
  // run again over an existing corpus.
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
    WriteSeeds(output / "memo_db", MemoDbSeeds());
    WriteSeeds(output / "profile", ProfileSeeds());
    WriteSeeds(output / "text_encoding", TextEncodingSeeds());
    WriteSeeds(output / "manifest", ManifestSeeds());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
