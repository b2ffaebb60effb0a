// Deciding an input's character set, and decoding its text once.
#include "core/run/text_set.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

namespace scrivlet {
namespace {

bool HasHighBytes(std::span<const std::string_view> names,
                  std::span<const std::string_view> texts) {
  const auto high = [](std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  };
  return std::any_of(names.begin(), names.end(), high) ||
         std::any_of(texts.begin(), texts.end(), high);
}

}  // namespace

InputTextSet DecideTextSet(const TPMemoPad& memos, TextEncoding choice) {
  InputTextSet set;
  if (const std::optional<TextEncoding> known = memos.KnownEncoding()) {
    set.Encoding = *known;
    set.LogLine = "Text: " + std::string(EncodingName(*known)) + " (as the file says)";
    return set;
  }
  if (choice != TextEncoding::kAuto) {
    set.Encoding = choice;
    set.LogLine = "Text: " + std::string(EncodingName(choice)) + " (chosen)";
    return set;
  }
  const std::vector<std::string_view> names(memos.CategoryList().begin(),
                                            memos.CategoryList().end());
  std::vector<std::string_view> texts;
  texts.reserve(memos.MemoList().size());
  for (const MemoListItem& item : memos.MemoList()) texts.push_back(VisibleText(item.Memo));
  const EncodingGuess guess = DetectEncoding(names, texts);
  set.Encoding = guess.Encoding;
  // Windows-1252 is what every run read before there was a choice: the log says nothing of it
  // then, unless the detection was unsure of text that has bytes beyond ASCII to be unsure of.
  if (guess.Encoding == TextEncoding::kWindows1252 && (guess.Sure || !HasHighBytes(names, texts))) {
    return set;
  }
  set.LogLine = "Text: " + std::string(EncodingName(guess.Encoding)) + " (detected";
  if (!guess.Reason.empty()) set.LogLine += ": " + guess.Reason;
  set.LogLine += ")";
  if (!guess.Sure) {
    set.LogLine +=
        "; unsure: if the text reads wrong, choose its set with --encoding (in the "
        "window: Text Encoding)";
  }
  return set;
}

TextEncoding HandheldSetFor(TextEncoding text, TextEncoding choice) {
  if (text != TextEncoding::kUtf8 && text != TextEncoding::kAuto) return text;
  if (choice != TextEncoding::kUtf8 && choice != TextEncoding::kAuto) return choice;
  return TextEncoding::kWindows1252;
}

TPMemoPad DecodedMemos(const TPMemoPad& memos, TextEncoding e, std::size_t& replaced) {
  MemoContents contents;
  contents.KnownEncoding = TextEncoding::kUtf8;
  contents.CategorySlots = memos.CategorySlots();
  for (const std::string& name : memos.CategoryList()) {
    std::string& decoded = contents.Categories.emplace_back();
    AppendDecoded(name, e, decoded, replaced);
  }
  // Every text into one buffer, as a reader holds them: the title and the rest decoded
  // apart, so that the title is a prefix of the text that ends where its character ends.
  const MemoItems& list = memos.MemoList();
  std::string texts;
  std::size_t input_size = 0;
  for (const MemoListItem& item : list) input_size += item.Memo.Text.size();
  texts.reserve(input_size + input_size / 2);
  struct Place {
    std::size_t Start, Size;
  };
  std::vector<Place> places;
  places.reserve(list.size());
  contents.Memos.reserve(list.size());
  for (const MemoListItem& item : list) {
    const std::string_view text = item.Memo.Text;
    const std::uint8_t title = WholeTitleLength(text, item.TitleLength, e);
    const std::size_t start = texts.size();
    AppendDecoded(text.substr(0, title), e, texts, replaced);
    MemoListItem& decoded = contents.Memos.emplace_back(item);
    decoded.TitleLength = static_cast<std::uint8_t>(texts.size() - start);
    AppendDecoded(text.substr(title), e, texts, replaced);
    places.push_back({start, texts.size() - start});
  }
  auto held = std::make_shared<ByteBuffer>(texts.size());
  if (!texts.empty()) std::memcpy(held->Data(), texts.data(), texts.size());
  const std::string_view all = held->View();
  for (std::size_t i = 0; i < places.size(); ++i) {
    contents.Memos[i].Memo.Text = all.substr(places[i].Start, places[i].Size);
  }
  contents.Texts = std::move(held);
  // An export's dates and second categories go with its memos, the names decoded as the
  // first categories are.
  for (const MemoListItem& item : list) {
    const MemoExtras* extras = memos.ExtrasOf(item);
    if (extras == nullptr) break;
    MemoExtras& copy = contents.Extras.emplace_back();
    copy.Modified = extras->Modified;
    AppendDecoded(extras->SecondCategory, e, copy.SecondCategory, replaced);
  }
  TPMemoPad decoded;
  decoded.SetInputFile(memos.InputFile());
  decoded.LoadContents(std::move(contents));
  return decoded;
}

std::vector<std::string> ShownCategoryNames(const TPMemoPad& memos, TextEncoding e) {
  std::vector<std::string> names;
  names.reserve(memos.CategoryList().size());
  for (const std::string& name : memos.CategoryList()) names.push_back(DecodeText(name, e).Utf8);
  return names;
}

std::string NotValidLine(std::size_t replaced, TextEncoding e) {
  if (replaced == 0) return {};
  return std::to_string(replaced) + (replaced == 1 ? " byte sequence" : " byte sequences") +
         " not valid " + std::string(EncodingName(e)) + ", shown as \uFFFD";
}

}  // namespace scrivlet
