// The cursor's wait for bytes still arriving.
#include "core/readers/byte_cursor.h"

#include "core/platform/arriving_file.h"

namespace scrivlet {

ByteCursor::ByteCursor(ArrivingFile& file)
    : bytes_(file.Expected()), file_(&file), arrived_(file.WaitFor(0)) {}

void ByteCursor::Await(std::size_t count) {
  // Tested before the wait, so that a count past the expected end fails at once and position_ +
  // count below can't wrap around.
  if (count > Remaining()) throw CursorOverrun{};
  if (file_ != nullptr) arrived_ = file_->WaitFor(position_ + count);
  if (count > arrived_ - position_) throw CursorOverrun{};
}

}  // namespace scrivlet
