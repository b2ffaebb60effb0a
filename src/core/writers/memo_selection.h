// Which memos an output shows: the one rule the page and the exports share.
#pragma once

#include <cstddef>

#include "core/errors.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"

namespace scrivlet {

// Omitted memos (deleted, archived) are shown nowhere; private ones only when the settings
// let them through; the rest when their category is ticked. A category position the tick
// list doesn't have raises ListIndexError, as the tick list does.
class MemoSelection {
 public:
  explicit MemoSelection(const ConversionSettings& settings) : settings_(settings) {}

  bool Ticked(std::size_t position) const {
    if (position >= settings_.CategoryTicks.size()) {
      throw ListIndexError(static_cast<long long>(position));
    }
    return settings_.CategoryTicks[position].Ticked;
  }

  bool Shown(const TPMemo& memo) const {
    if (memo.Omitted) return false;
    if (memo.Private && settings_.ExcludePrivate) return false;
    return Ticked(static_cast<std::size_t>(memo.Category));
  }

 private:
  const ConversionSettings& settings_;
};

}  // namespace scrivlet
