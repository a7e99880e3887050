#pragma once
// Routines that guard their own body: run it, and on any failure show the
// routine's critical message and hand the caller the fallback. The message
// stays as the user knows it; why it happened goes to the failure log.

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "report/messages.h"

namespace nuvelo {

// Thrown by domain code for a failure that the enclosing guard reports; the
// text says what went wrong (path, system error, record number).
struct Failure : std::runtime_error {
  explicit Failure(const std::string& reason) : std::runtime_error(reason) {}
};

// The text of the last system error (errno), for a Failure's reason.
std::string systemErrorText();

// One failure, as the user sees it and as the log records why.
void reportFailure(Messages& messages, const char32_t* failureText, const std::string& reason);

// Why an exception was thrown, for the log.
inline std::string reasonOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown failure";
  }
}

template <class Body>
bool guarded(Messages& messages, const char32_t* failureText, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (...) {
    reportFailure(messages, failureText, reasonOf(std::current_exception()));
    return false;
  }
}

template <class Result, class Body>
Result guardedValue(Messages& messages, const char32_t* failureText, Result fallback, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    reportFailure(messages, failureText, reasonOf(std::current_exception()));
    return fallback;
  }
}

}  // namespace nuvelo
