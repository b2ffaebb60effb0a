// Which memos an output shows: the one rule that the page and every export follow.
#pragma once

#include <cstddef>

#include "core/errors.h"
#include "core/readers/memo_list.h"
#include "core/settings/conversion_settings.h"

namespace scrivlet {

// A memo is shown when it is neither deleted nor archived, not private while private memos
// are left out, and its category is ticked.
class MemoSelection {
 public:
  explicit MemoSelection(const ConversionSettings& settings) : settings_(settings) {}

  // The tick of a category position; a position the tick list doesn't have fails as the
  // list does ("List index out of bounds (%d)"): the archive gained categories since the
  // ticks were taken.
  bool Ticked(std::size_t position) const {
    if (position >= settings_.CategoryTicks.size()) {
      throw ListIndexError(static_cast<long long>(position));
    }
    return settings_.CategoryTicks[position].Ticked;
  }

  // Without the category's tick: whether the memo could be shown at all.
  bool Listable(const TPMemo& memo) const {
    return !memo.Omitted && !(memo.Private && settings_.ExcludePrivate);
  }

  bool Shown(const TPMemo& memo) const {
    return Listable(memo) && Ticked(static_cast<std::size_t>(memo.Category));
  }

 private:
  const ConversionSettings& settings_;
};

}  // namespace scrivlet
