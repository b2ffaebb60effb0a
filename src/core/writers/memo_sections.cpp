// The page's memo sections: each shown memo's title, text and links back, in archive order.
#include "core/writers/memo_sections.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/writers/memo_text_html.h"

namespace scrivlet {
namespace {

// A section up to its text's end; a drawing step's lines come after it.
void AppendSectionHead(std::string& out, std::size_t j, const MemoListItem& item,
                       SpaceModes spacing) {
  out += "<h3><center><a name=\"Memo";
  AppendNumber(out, j);
  out += "\">";
  out += item.Title();
  out += "</a></center></h3><P>\r\n";
  if (spacing == SpaceModes::kPre) out += "<PRE>\r\n";
  AppendConvertedMemoText(out, VisibleText(item.Memo), spacing);
  out += "\r\n";
  if (spacing == SpaceModes::kPre) out += "</PRE>\r\n";
}

// The links that end a section.
void AppendSectionTail(std::string& out, const TPMemoPad& memos, const TPMemo& memo) {
  const auto c = static_cast<std::size_t>(memo.Category);
  out += "<P>Back to <a href=\"#Cat";
  AppendNumber(out, c);
  out += "\">";
  out += memos.CategoryName(static_cast<std::int32_t>(c));
  out +=
      " </a>\r\n"
      "<BR>Back to <a href=\"#Categories\"> Categories </a>\r\n"
      "<BR><HR><P>\r\n";
}

void WriteSectionsInTurn(PageBuffer& page, const TPMemoPad& memos, const MemoSelection& selection,
                         SpaceModes spacing, const MemoSectionStep& drawing_step) {
  const std::vector<MemoListItem>& memo_list = memos.MemoList();
  for (std::size_t j = 0; j < memo_list.size(); ++j) {
    const MemoListItem& item = memo_list[j];
    if (!selection.Shown(item.Memo)) continue;
    AppendSectionHead(page.Text(), j, item, spacing);
    page.HandIfFull();
    drawing_step(page, item.Memo);
    AppendSectionTail(page.Text(), memos, item.Memo);
    page.HandIfFull();
  }
}

// How much of the archive a slice takes: its memos' text bytes and a section's frame each.
// With every memo shown a slice's sections come to about a page block.
constexpr std::size_t kSliceBudget = std::size_t{96} << 10;
constexpr std::size_t kSectionFrame = 256;

// Hands out slices of the memo list in order, numbered, and gives each its turn to be
// written once the slice before it is written. The first failure stops both.
class SliceSchedule {
 public:
  explicit SliceSchedule(const std::vector<MemoListItem>& memo_list) : memo_list_(memo_list) {}

  struct Slice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint32_t number = 0;
  };

  // Whether the memos make more than one slice.
  static bool MoreThanOne(const std::vector<MemoListItem>& memo_list) {
    std::size_t taken = 0;
    for (const MemoListItem& item : memo_list) {
      taken += item.Memo.Text.size() + kSectionFrame;
      if (taken >= 2 * kSliceBudget) return true;
    }
    return false;
  }

  // The next slice; false when every memo is taken or something failed.
  bool Next(Slice& slice) {
    const std::lock_guard lock(mutex_);
    if (next_memo_ == memo_list_.size() || failure_ != nullptr) return false;
    slice.begin = next_memo_;
    std::size_t taken = 0;
    while (next_memo_ < memo_list_.size() && taken < kSliceBudget) {
      taken += memo_list_[next_memo_].Memo.Text.size() + kSectionFrame;
      ++next_memo_;
    }
    slice.end = next_memo_;
    slice.number = slices_++;
    return true;
  }

  // Waits until the slices before `number` are written; false when something failed.
  bool WaitForTurn(std::uint32_t number) {
    std::unique_lock lock(mutex_);
    turn_changed_.wait(lock, [&] { return failure_ != nullptr || written_ == number; });
    return failure_ == nullptr;
  }

  void Written(std::uint32_t number) {
    {
      const std::lock_guard lock(mutex_);
      written_ = number + 1;
    }
    turn_changed_.notify_all();
  }

  // Keeps `failure` unless a slice before `number` failed first; stops both threads.
  void Fail(std::uint32_t number, std::exception_ptr failure) {
    {
      const std::lock_guard lock(mutex_);
      if (failure_ == nullptr || number < failed_number_) {
        failure_ = std::move(failure);
        failed_number_ = number;
      }
    }
    turn_changed_.notify_all();
  }

  void RaiseFailure() {
    const std::lock_guard lock(mutex_);
    if (failure_ != nullptr) std::rethrow_exception(failure_);
  }

 private:
  const std::vector<MemoListItem>& memo_list_;
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  std::size_t next_memo_ = 0;
  std::uint32_t slices_ = 0;
  std::uint32_t written_ = 0;
  std::exception_ptr failure_;
  std::uint32_t failed_number_ = 0;
};

// Converts slices into `text` until none is left, writing each to `out` in its turn. The
// slices' own bytes go out from the thread that made them, while they are in its cache.
void ConvertAndWriteSlices(SliceSchedule& schedule, LineWriter& out, std::string& text,
                           const TPMemoPad& memos, const MemoSelection& selection,
                           SpaceModes spacing) noexcept {
  const std::vector<MemoListItem>& memo_list = memos.MemoList();
  SliceSchedule::Slice slice;
  for (;;) {
    try {
      if (!schedule.Next(slice)) return;
    } catch (...) {
      // No slice to blame: the failure stands after any other.
      schedule.Fail(UINT32_MAX, std::current_exception());
      return;
    }
    try {
      text.clear();
      for (std::size_t j = slice.begin; j < slice.end; ++j) {
        const MemoListItem& item = memo_list[j];
        if (!selection.Shown(item.Memo)) continue;
        AppendSectionHead(text, j, item, spacing);
        AppendSectionTail(text, memos, item.Memo);
      }
      if (!schedule.WaitForTurn(slice.number)) return;
      if (!text.empty()) out.Write(text);
      schedule.Written(slice.number);
    } catch (...) {
      schedule.Fail(slice.number, std::current_exception());
      return;
    }
  }
}

void WriteSectionsInSlices(PageBuffer& page, LineWriter& out, const TPMemoPad& memos,
                           const MemoSelection& selection, SpaceModes spacing) {
  // What the page holds so far is written first; the slices follow it.
  page.Finish();
  SliceSchedule schedule(memos.MemoList());
  std::thread second;
  if (SliceSchedule::MoreThanOne(memos.MemoList())) {
    try {
      second = std::thread([&] {
        std::string text;  // grows to a slice's sections once, then is reused
        ConvertAndWriteSlices(schedule, out, text, memos, selection, spacing);
      });
    } catch (const std::system_error&) {
      // No thread to spare: the caller's thread converts every slice.
    }
  }
  ConvertAndWriteSlices(schedule, out, page.Text(), memos, selection, spacing);
  if (second.joinable()) second.join();
  page.Text().clear();
  schedule.RaiseFailure();
}

}  // namespace

void WriteMemoSections(PageBuffer& page, LineWriter& out, const TPMemoPad& memos,
                       const MemoSelection& selection, SpaceModes spacing,
                       const MemoSectionStep* drawing_step) {
  if (drawing_step != nullptr && *drawing_step) {
    WriteSectionsInTurn(page, memos, selection, spacing, *drawing_step);
  } else {
    WriteSectionsInSlices(page, out, memos, selection, spacing);
  }
}

}  // namespace scrivlet
