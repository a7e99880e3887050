#pragma once
// Routines that guard their own body: run it, and on any failure show the
// routine's critical message and hand the caller the fallback.

#include <exception>
#include <string>
#include <utility>

#include "common/messages.h"

namespace nuvelo {

// Thrown by domain code for a failure that the enclosing guard reports.
struct Failure : std::exception {
  const char* what() const noexcept override { return "nuvelo failure"; }
};

template <class Body>
bool guarded(Messages& messages, const char32_t* failureText, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (...) {
    messages.show(MessageKind::Critical, failureText);
    return false;
  }
}

template <class Result, class Body>
Result guardedValue(Messages& messages, const char32_t* failureText, Result fallback, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    messages.show(MessageKind::Critical, failureText);
    return fallback;
  }
}

}  // namespace nuvelo
