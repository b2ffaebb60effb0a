// MD5 through the Windows CNG API (bcrypt), which every supported Windows has.
#include "core/platform/md5.h"

#include <limits>

#include "core/errors.h"
// bcrypt.h needs windows.h's types before it.
// clang-format off
#include "core/platform/windows_api.h"
#include <bcrypt.h>
// clang-format on

namespace scrivlet {
namespace {

bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

Md5Digest Md5Of(std::string_view bytes) {
  // One algorithm provider for the program's life: opening one costs more than hashing an
  // image. The provider handle may be used by several threads at once.
  static const BCRYPT_ALG_HANDLE algorithm = [] {
    BCRYPT_ALG_HANDLE handle = nullptr;
    if (!Succeeded(BCryptOpenAlgorithmProvider(&handle, BCRYPT_MD5_ALGORITHM, nullptr, 0))) {
      handle = nullptr;
    }
    return handle;
  }();
  if (algorithm == nullptr || bytes.size() > std::numeric_limits<ULONG>::max()) {
    throw ScrivletError("The image digest could not be computed");
  }
  // Created per digest rather than with BCryptHash, which Windows 7 and 8 lack.
  BCRYPT_HASH_HANDLE hash = nullptr;
  Md5Digest digest{};
  bool done = Succeeded(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  done = done &&
         Succeeded(BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                                  static_cast<ULONG>(bytes.size()), 0));
  done = done &&
         Succeeded(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
  if (hash != nullptr) BCryptDestroyHash(hash);
  if (!done) throw ScrivletError("The image digest could not be computed");
  return digest;
}

}  // namespace scrivlet
