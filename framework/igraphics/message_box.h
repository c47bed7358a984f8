#pragma once
// Message box kinds and answers (the numbers are the ones callers compare with), and the request
// that a scripted responder answers in tests.

#include <functional>
#include <string>

namespace iplug::igraphics {

enum EMsgBoxType { kMB_OK = 0, kMB_OKCANCEL = 1, kMB_YESNOCANCEL = 3, kMB_YESNO = 4 };

enum EMsgBoxResult { kNoResult = 0, kOK = 1, kCANCEL = 2, kYES = 6, kNO = 7 };

using IMsgBoxCompletionHandlerFunc = std::function<void(EMsgBoxResult result)>;

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  EMsgBoxType type = kMB_OK;
};

// Answers a box instead of the window (tests).
using MessageBoxResponder = std::function<EMsgBoxResult(const MessageBoxRequest& request)>;

// The answer when nobody can answer: the box cannot be shown or was closed without a choice.
constexpr EMsgBoxResult UnansweredResult(EMsgBoxType type) {
  switch (type) {
    case kMB_OK: return kOK;
    case kMB_YESNO: return kNO;
    default: return kCANCEL;
  }
}

}  // namespace iplug::igraphics
