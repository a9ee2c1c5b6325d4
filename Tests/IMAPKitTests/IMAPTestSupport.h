#pragma once
// Helpers shared by the IMAP client tests.
#include <gtest/gtest.h>

#include <functional>

#include "IMAPKit/IMAPValues.h"

namespace vb::testing {

// The IMAPError the call throws; a test failure when it throws none.
inline IMAPError imapErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const IMAPError& e) {
    return e;
  }
  ADD_FAILURE() << "no IMAPError thrown";
  return IMAPError::cancelled();
}

}  // namespace vb::testing
