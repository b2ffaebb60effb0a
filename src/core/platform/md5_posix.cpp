// MD5 through libmd (Debian's libmd-dev).
#include "core/platform/md5.h"

#include <md5.h>

namespace scrivlet {

Md5Digest Md5Of(std::string_view bytes) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  Md5Digest digest{};
  MD5Final(digest.data(), &context);
  return digest;
}

}  // namespace scrivlet
