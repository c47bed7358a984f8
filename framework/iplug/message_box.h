#pragma once
// The message-box service: shows a question or a notice through whatever responder is installed.
// The open editor installs its dialog, tests install a scripted responder, and while nothing is
// installed no box is shown and the answer is kNoResult. [host-call lock]: the editor installs and
// removes its responder as it opens and closes, and boxes are asked for from idle ticks and editor
// steps.

#include <functional>

#include "framework/iplug/iplug_types.h"

namespace iplug {

struct MessageBoxRequest {
  const char* text;
  const char* caption;
  EMsgBoxType type;
};

using MessageBoxResponder = std::function<EMsgBoxResult(const MessageBoxRequest& request)>;
using MessageBoxCompletion = std::function<void(EMsgBoxResult result)>;

class MessageBoxService {
 public:
  void SetResponder(MessageBoxResponder responder) { mResponder = std::move(responder); }
  void ClearResponder() { mResponder = nullptr; }
  bool HasResponder() const { return static_cast<bool>(mResponder); }

  // Returns the button the box was closed with; an answer that is not one of the box's buttons
  // counts as kNoResult. The completion, when given, is called with the same result after a box
  // was shown.
  EMsgBoxResult Show(const char* text, const char* caption, EMsgBoxType type,
                     const MessageBoxCompletion& completion = nullptr) const;

 private:
  MessageBoxResponder mResponder;
};

}  // namespace iplug
