// Standard output as a page's destination: the Windows write, past the C runtime's text mode.
#include "core/platform/standard_output.h"

#include <algorithm>

#include "core/errors.h"
#include "core/platform/windows_api.h"

namespace scrivlet {

void StandardOutputWriter::WriteOut(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE || output == nullptr) {
    throw ScrivletError(IoFailureMessage(ERROR_INVALID_HANDLE, kName));
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
    DWORD written = 0;
    if (!WriteFile(output, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr)) {
      throw ScrivletError(IoFailureMessage(static_cast<int>(GetLastError()), kName));
    }
    done += written;
  }
}

}  // namespace scrivlet
