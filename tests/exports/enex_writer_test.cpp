// Tests of the ENEX writer: the file parsed back with libxml2, note by note.
#include "core/writers/enex/enex_writer.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/platform/md5.h"
#include "core/run/text_set.h"
#include "core/text/handheld_text.h"
#include "core/version.h"
#include "core/writers/common/drawing_export.h"
#include "support/error_text.h"
#include "support/export_memos.h"
#include "support/language_samples.h"
#include "support/memo_pad_builder.h"
#include "support/string_line_writer.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::ExportDrawing;
using testing::ExportDrawingLookup;
using testing::ExportMemos;
using testing::ExportSettings;
using testing::ReadTestFile;
using testing::StringLineWriter;
using testing::TempDir;
using testing::WriteTestFile;

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Parses without fetching the DTDs the DOCTYPEs name; fails the test on any error.
Document Parse(const std::string& text) {
  Document doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "export.enex", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
               &xmlFreeDoc);
  EXPECT_NE(doc, nullptr) << "not well-formed:\n" << text;
  return doc;
}

std::string Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

std::string Content(const xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string out = value ? reinterpret_cast<const char*>(value) : "(none)";
  xmlFree(value);
  return out;
}

std::vector<const xmlNode*> Children(const xmlNode* node, const std::string& name = "") {
  std::vector<const xmlNode*> out;
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && (name.empty() || Name(child) == name)) {
      out.push_back(child);
    }
  }
  return out;
}

// One note as read back.
struct ReadNote {
  std::vector<std::string> elements;  // the note's child elements in order
  std::string title;
  std::vector<std::string> tags;
  std::vector<std::string> lines;  // each <div>'s text; "<br/>" for an empty one
  std::vector<std::string> media_hashes;
  std::string enml;
  const xmlNode* resource = nullptr;
};

std::vector<ReadNote> ReadNotes(const xmlNode* root, std::vector<Document>& keep) {
  std::vector<ReadNote> notes;
  for (const xmlNode* note : Children(root, "note")) {
    ReadNote read;
    for (const xmlNode* child : Children(note)) read.elements.push_back(Name(child));
    read.title = Content(Children(note, "title").at(0));
    for (const xmlNode* tag : Children(note, "tag")) read.tags.push_back(Content(tag));
    read.enml = Content(Children(note, "content").at(0));
    keep.push_back(Parse(read.enml));
    const xmlNode* en_note = xmlDocGetRootElement(keep.back().get());
    EXPECT_EQ(Name(en_note), "en-note");
    for (const xmlNode* div : Children(en_note, "div")) {
      const std::vector<const xmlNode*> inside = Children(div);
      if (!inside.empty() && Name(inside[0]) == "en-media") {
        read.media_hashes.push_back(Attribute(inside[0], "hash"));
        EXPECT_EQ(Attribute(inside[0], "type"), "image/jpeg");
      } else if (!inside.empty()) {
        EXPECT_EQ(Name(inside[0]), "br");
        read.lines.push_back("<br/>");
      } else {
        read.lines.push_back(Content(div));
      }
    }
    if (!Children(note, "resource").empty()) read.resource = Children(note, "resource")[0];
    notes.push_back(read);
  }
  return notes;
}

std::string ExportText(const ConversionSettings& settings, ExportCounts* counts = nullptr) {
  const TPMemoPad pad = ExportMemos();
  const MonochromeBitmap drawing = ExportDrawing();
  StringLineWriter out;
  const ExportCounts written =
      WriteEnex(out, pad, settings, ExportDrawingLookup(settings, drawing), "20261216T180000Z");
  if (counts) *counts = written;
  return out.Text();
}

std::string Base64Decoded(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (const char c : text) {
    const std::size_t d = digits.find(c);
    if (d == std::string::npos) continue;
    value = (value << 6) | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

const std::string kNbsp = "\u00A0";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(EnexWriterTest, TheFileHasTheExportFormsHeadAndRoot) {
  const std::string text = ExportText(ExportSettings());
  EXPECT_EQ(text.rfind(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE en-export SYSTEM \"http://xml.evernote.com/pub/evernote-export4.dtd\">\n"
                "<en-export export-date=\"20261216T180000Z\" application=\"Scrivlet\" version=\"",
                0),
            0u);
  const Document doc = Parse(text);
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  EXPECT_EQ(Name(root), "en-export");
  EXPECT_EQ(Attribute(root, "version"), kShownVersion);
  EXPECT_EQ(EnexDate(0), "19700101T000000Z");
  EXPECT_EQ(EnexDate(1797444000), "20261216T180000Z");
}

TEST(EnexWriterTest, OneNotePerShownMemoWithTitlesAndTagsInAllOrder) {
  ExportCounts counts;
  const Document doc = Parse(ExportText(ExportSettings(), &counts));
  std::vector<Document> keep;
  const std::vector<ReadNote> notes = ReadNotes(xmlDocGetRootElement(doc.get()), keep);
  struct Expected {
    std::string title;
    std::vector<std::string> tags;
  };
  const std::vector<Expected> expected = {
      {"Shopping", {"Errands\u201A misc"}},
      {"Shopping", {"Errands\u201A misc"}},
      {"Untitled", {}},  // Unfiled is no category: no tag
      {"Untitled", {"Work"}},
      {"Café € ♦♥♠Ž …\u2007 \uFFFD\uFFFD x\uFFFDy", {"Work"}},
      {"Edge ]]> and <script>alert(1)</script> & co", {"Work"}},
      {"Secret plan", {"Work", "private"}},
      {"Sketch", {}},
      {"../../etc/passwd", {"con"}},
      {"# Not a heading", {"con"}},
  };
  ASSERT_EQ(notes.size(), expected.size());
  EXPECT_EQ(counts.Notes, expected.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].title, expected[i].title) << i;
    EXPECT_EQ(notes[i].tags, expected[i].tags) << i;
    // No made-up dates.
    for (const std::string& element : notes[i].elements) {
      EXPECT_TRUE(element != "created" && element != "updated") << i;
    }
  }
  // The title's \x01 and the text's.
  EXPECT_EQ(counts.Replaced, 2u);
  EXPECT_EQ(counts.Drawings, 1u);
}

TEST(EnexWriterTest, AnExportsDatesAndSecondCategoriesReachTheNotes) {
  const TPMemoPad pad = testing::MacExportMemos();
  StringLineWriter out;
  WriteEnex(out, pad, testing::MacExportSettings(), {}, "20261216T180000Z");
  const Document doc = Parse(out.Text());
  std::vector<Document> keep;
  const std::vector<ReadNote> notes = ReadNotes(xmlDocGetRootElement(doc.get()), keep);
  ASSERT_EQ(notes.size(), 3u);
  const std::vector<std::string> dated = {"title", "content", "created", "updated", "tag", "tag"};
  EXPECT_EQ(notes[0].elements, dated);
  EXPECT_EQ(notes[0].tags, (std::vector<std::string>{"Work", "Home"}));
  // A private memo whose second category is "private" has the tag once.
  EXPECT_EQ(notes[1].elements, dated);
  EXPECT_EQ(notes[1].tags, (std::vector<std::string>{"Work", "private"}));
  EXPECT_EQ(notes[2].elements, (std::vector<std::string>{"title", "content", "tag"}));
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  const std::vector<const xmlNode*> note_nodes = Children(root, "note");
  for (const auto& [n, date] :
       {std::pair{0, "20090627T120000Z"}, std::pair{1, "20090627T154500Z"}}) {
    EXPECT_EQ(Content(Children(note_nodes[n], "created").at(0)), date);
    EXPECT_EQ(Content(Children(note_nodes[n], "updated").at(0)), date);
  }
}

TEST(EnexWriterTest, ContentShowsEachLineAsWritten) {
  const Document doc = Parse(ExportText(ExportSettings()));
  std::vector<Document> keep;
  const std::vector<ReadNote> notes = ReadNotes(xmlDocGetRootElement(doc.get()), keep);
  ASSERT_EQ(notes.size(), 10u);
  EXPECT_EQ(notes[0].lines, (std::vector<std::string>{"Shopping", "milk", "<br/>",
                                                      kNbsp + kNbsp + "eggs " + kNbsp + "two\t" +
                                                          Repeat(kNbsp, 10) + "spaced"}));
  EXPECT_EQ(notes[2].lines, std::vector<std::string>{"<br/>"});
  EXPECT_EQ(notes[3].lines, (std::vector<std::string>{kNbsp + kNbsp + kNbsp, "blank title"}));
  EXPECT_EQ(notes[4].lines, std::vector<std::string>{"Café € ♦♥♠Ž …\u2007 \uFFFD\uFFFD x\uFFFDy"});
  // Typed markup stays text: no element but the divs, and "]]>" inside the section.
  EXPECT_EQ(notes[5].lines,
            std::vector<std::string>{"Edge ]]> and <script>alert(1)</script> & co"});
  EXPECT_EQ(notes[5].enml.find("<script"), std::string::npos);
  EXPECT_EQ(
      notes[5].enml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                          "<!DOCTYPE en-note SYSTEM \"http://xml.evernote.com/pub/enml2.dtd\">",
                          0),
      0u);
}

TEST(EnexWriterTest, ADrawingIsAResourceWithItsJpegAndHash) {
  const Document doc = Parse(ExportText(ExportSettings()));
  std::vector<Document> keep;
  const std::vector<ReadNote> notes = ReadNotes(xmlDocGetRootElement(doc.get()), keep);
  ASSERT_EQ(notes.size(), 10u);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].resource != nullptr, i == 7) << i;
  }
  const xmlNode* resource = notes[7].resource;
  ASSERT_NE(resource, nullptr);
  const std::string jpeg = std::string(DrawingJpegEncoder().Encode(ExportDrawing()));
  const xmlNode* data = Children(resource, "data").at(0);
  EXPECT_EQ(Attribute(data, "encoding"), "base64");
  EXPECT_EQ(Base64Decoded(Content(data)), jpeg);
  EXPECT_EQ(Content(Children(resource, "mime").at(0)), "image/jpeg");
  EXPECT_EQ(Content(Children(resource, "width").at(0)), "160");
  EXPECT_EQ(Content(Children(resource, "height").at(0)), "140");
  const xmlNode* attributes = Children(resource, "resource-attributes").at(0);
  EXPECT_EQ(Content(Children(attributes, "file-name").at(0)), "MPD108.jpg");
  EXPECT_EQ(notes[7].media_hashes, std::vector<std::string>{LowercaseHex(Md5Of(jpeg))});
  EXPECT_EQ(notes[7].lines, std::vector<std::string>{"Sketch"});
  EXPECT_EQ(notes[7].elements, (std::vector<std::string>{"title", "content", "resource"}));
}

TEST(EnexWriterTest, PrivateUntickedOmittedAndUndrawnFollowTheSettings) {
  ConversionSettings settings = ExportSettings();
  settings.ExcludePrivate = true;
  settings.DoDrawings = false;
  settings.CategoryTicks[1].Ticked = false;  // "con"
  const Document doc = Parse(ExportText(settings));
  std::vector<Document> keep;
  const std::vector<ReadNote> notes = ReadNotes(xmlDocGetRootElement(doc.get()), keep);
  std::vector<std::string> titles;
  for (const ReadNote& note : notes) {
    titles.push_back(note.title);
    EXPECT_EQ(note.resource, nullptr);
    EXPECT_TRUE(note.media_hashes.empty());
  }
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Shopping", "Shopping", "Untitled", "Untitled",
                                      "Café € ♦♥♠Ž …\u2007 \uFFFD\uFFFD x\uFFFDy",
                                      "Edge ]]> and <script>alert(1)</script> & co", "Sketch"}));
}

TEST(EnexWriterTest, AFailedWriteLeavesTheEarlierFile) {
  TempDir dir;
  const std::string path = dir.File("Memos.enex");
  WriteTestFile(path, "earlier export");
  ConversionSettings settings = ExportSettings();
  settings.CategoryTicks.pop_back();  // the memos in "Work" have no tick
  const TPMemoPad pad = ExportMemos();
  EXPECT_THROW(WriteEnexFile(path, pad, settings, {}, "20261216T180000Z"), ListIndexError);
  EXPECT_EQ(ReadTestFile(path), "earlier export");
  WriteEnexFile(path, pad, ExportSettings(), {}, "20261216T180000Z");
  Parse(ReadTestFile(path));
}

// An archive of a few thousand memos, some private, some with characters XML can't hold
// (in the text and in a category's name), in three categories.
TPMemoPad ManyMemos() {
  testing::MemoPadBuilder builder;
  builder.Category(1, "Work").Category(2, "Odd \x02 name");
  for (int n = 0; n < 2500; ++n) {
    std::string text = "Memo " + std::to_string(n) + "\r\n" + std::string(n % 400, 'x') +
                       (n % 7 == 0 ? " \x01 & <b>" : " plain");
    builder.Memo({.record_id = n + 1,
                  .text = text,
                  .private_flag = static_cast<std::uint8_t>(n % 5 == 0),
                  .category_index = static_cast<std::uint8_t>(n % 3)});
  }
  TPMemoPad pad;
  pad.LoadFromBytes(builder.Build(), "many.dat");
  return pad;
}

ConversionSettings EveryMemoExported() {
  ConversionSettings settings;
  for (int p = 0; p < 3; ++p) settings.CategoryTicks.push_back({"", true});
  settings.ExcludePrivate = false;
  return settings;
}

// Without drawings the notes are made in slices on two threads; with drawings asked for,
// in turn on one. A drawing lookup that finds none leaves the same file and the same counts.
TEST(EnexWriterTest, ALargeExportIsTheSameInSlicesAndInTurn) {
  const TPMemoPad pad = ManyMemos();
  ConversionSettings settings = EveryMemoExported();
  StringLineWriter in_slices;
  const ExportCounts sliced = WriteEnex(in_slices, pad, settings, {}, "20261216T180000Z");
  settings.DoDrawings = true;
  StringLineWriter in_turn;
  const ExportCounts turned = WriteEnex(
      in_turn, pad, settings, [](std::int32_t) { return nullptr; }, "20261216T180000Z");
  EXPECT_EQ(in_slices.Text(), in_turn.Text());
  EXPECT_EQ(sliced.Notes, 2500u);
  EXPECT_EQ(turned.Notes, 2500u);
  // 358 texts with a control character; the category name's is a blank in its tag.
  EXPECT_EQ(sliced.Replaced, 358u);
  EXPECT_EQ(turned.Replaced, sliced.Replaced);
  Parse(in_slices.Text());
}

// A write that fails part way, early or among the notes two threads write in turn: the
// writer's own failure is raised, and what was written before it is the file's start.
TEST(EnexWriterTest, AFailedWriteOfALargeExportRaisesTheWritersOwnFailure) {
  const TPMemoPad pad = ManyMemos();
  const ConversionSettings settings = EveryMemoExported();
  StringLineWriter whole;
  WriteEnex(whole, pad, settings, {}, "20261216T180000Z");

  class FailingWriter final : public StringLineWriter {
   public:
    explicit FailingWriter(int failing) : failing_(failing) {}
    void Write(std::string_view bytes) override {
      if (++writes_ == failing_) throw ScrivletError("Disk full: Memos.enex");
      StringLineWriter::Write(bytes);
    }

   private:
    int failing_;
    int writes_ = 0;
  };
  for (int failing : {1, 2, 3, 5}) {
    SCOPED_TRACE(failing);
    FailingWriter out(failing);
    EXPECT_THROW_MSG(WriteEnex(out, pad, settings, {}, "20261216T180000Z"), ScrivletError,
                     "Disk full: Memos.enex");
    EXPECT_EQ(out.Text(), whole.Text().substr(0, out.Text().size()));
  }
}

// The ENML of a memo's text by the rules written out plainly, byte by byte.
std::string PlainEnml(const std::string& text) {
  std::string out = "<div>";
  bool line_empty = true;
  bool after_blank = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\r' || b == '\n') {
      if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += line_empty ? "<br/></div>\n<div>" : "</div>\n<div>";
      line_empty = after_blank = true;
      continue;
    }
    line_empty = false;
    if (b == ' ') {
      out += after_blank ? "&#160;" : " ";
      after_blank = true;
      continue;
    }
    after_blank = false;
    if (b == '\t') {
      out += "\t" + Repeat("&#160;", 10);
    } else if (b == '&') {
      out += "&amp;";
    } else if (b == '<') {
      out += "&lt;";
    } else if (b == '>') {
      out += "&gt;";
    } else {
      out += HandheldUtf8Table()[b] == "\x01" ? "\uFFFD" : std::string(HandheldUtf8Table()[b]);
    }
  }
  return out + (line_empty ? "<br/></div>" : "</div>");
}

TEST(EnexWriterTest, LongTextsGiveTheSameEnmlAsTheRulesByteByByte) {
  // Texts of up to 300 bytes from the bytes that matter, so that every kind of byte falls
  // on each side of the 64-byte slices the writer works in.
  const std::string alphabet = "ab  \t\r\n&<>\x01\xE9\x80\x18\x7F";
  std::uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const std::size_t length = next() % 300;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
    ConversionSettings settings;
    settings.CategoryTicks.push_back({"Unfiled", true});
    TPMemoPad pad;
    pad.LoadFromBytes(testing::MemoPadBuilder().Memo({.record_id = 1, .text = text}).Build(),
                      "long.dat");
    StringLineWriter out;
    WriteEnex(out, pad, settings, {}, "20261216T180000Z");
    const std::string& enex = out.Text();
    const std::size_t begin = enex.find("<en-note>") + 9;
    EXPECT_EQ(enex.substr(begin, enex.find("</en-note>") - begin), PlainEnml(text)) << round;
  }
}

TEST(EnexWriterTest, Md5IsTheStandardDigest) {
  EXPECT_EQ(LowercaseHex(Md5Of("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(LowercaseHex(Md5Of("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

// Each language's archive, decoded as a run decodes it, as libxml2 reads the export back: the
// title, the tag and every line as written.
TEST(EnexWriterTest, EachLanguageReadsBackAsWritten) {
  for (const testing::Language& language : testing::Languages()) {
    SCOPED_TRACE(language.Encoding);
    TPMemoPad read;
    read.LoadFromBytes(testing::LanguageArchive(language), "input");
    std::size_t replaced = 0;
    const TPMemoPad pad = DecodedMemos(read, *EncodingFromName(language.Encoding), replaced);
    EXPECT_EQ(replaced, 0u);
    ConversionSettings settings = ExportSettings();
    settings.CategoryTicks = {{"Unfiled", true}, {pad.CategoryName(1), true}};
    StringLineWriter out;
    WriteEnex(out, pad, settings, {}, "20270101T000000Z");
    const Document doc = Parse(out.Text());
    std::vector<Document> keep;
    const std::vector<ReadNote> notes = ReadNotes(xmlDocGetRootElement(doc.get()), keep);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, language.ShownTitle);
    EXPECT_EQ(notes[0].tags, std::vector<std::string>{language.ShownCategory});
    std::vector<std::string> lines = {language.ShownTitle};
    lines.insert(lines.end(), language.ShownLines.begin(), language.ShownLines.end());
    EXPECT_EQ(notes[0].lines, lines);
  }
}

}  // namespace
}  // namespace scrivlet
