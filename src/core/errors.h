// The error that ends a start-up step or a conversion run; its message is what the user reads.
#pragma once

#include <stdexcept>
#include <string>

namespace scrivlet {

// One error class for every fault that ends the current run. The message names the file
// and says what is wrong; front ends show it unchanged in the standard error box.
class ScrivletError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "List index out of bounds (%d)": raised by list accessors, also caught by tests by type.
class ListIndexError : public ScrivletError {
 public:
  explicit ListIndexError(long long index)
      : ScrivletError("List index out of bounds (" + std::to_string(index) + ")") {}
};

// The platform's file errors, with its messages.
inline ScrivletError CannotOpenFile(const std::string& path) {
  return ScrivletError("Cannot open file " + path);
}
inline ScrivletError CannotCreateFile(const std::string& path) {
  return ScrivletError("Cannot create file " + path);
}

// A binary file whose own counts and lengths run past its end.
inline ScrivletError EndsEarly(const std::string& path) {
  return ScrivletError(path + " is damaged: it ends early");
}

}  // namespace scrivlet
