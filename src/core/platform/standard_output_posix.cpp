// Standard output as a page's destination: the POSIX write.
#include "core/platform/standard_output.h"

#include <unistd.h>

#include <cerrno>

#include "core/errors.h"

namespace scrivlet {

// A reader that goes away raises SIGPIPE, which ends the program as it ends any filter in a
// pipeline, unless the program ignores the signal; then the write fails with EPIPE and says so.
void StandardOutputWriter::WriteOut(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ScrivletError(IoFailureMessage(errno, kName));
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace scrivlet
