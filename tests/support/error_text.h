// One way of asserting an error's text in every test: the statement must raise the given
// error type, and its message must equal the expected text.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace scrivlet::testing {

// The message of the `Error` that `action` raises, or "(no error)" when it raises none.
// Other exceptions pass through and fail the test.
template <typename Error, typename Action>
std::string ErrorText(Action&& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

}  // namespace scrivlet::testing

#define EXPECT_THROW_MSG(statement, error_type, expected_text) \
  EXPECT_EQ(::scrivlet::testing::ErrorText<error_type>([&] { statement; }), expected_text)
