/*
 * Forwards a box request to the installed responder and checks its answer against the requested
 * box's buttons, so callers only ever get one of that box's buttons or kNoResult.
 */
#include "framework/iplug/message_box.h"

namespace iplug {
namespace {

bool IsButtonOf(EMsgBoxType type, EMsgBoxResult result) {
  switch (type) {
    case kMB_OK:
      return result == kOK;
    case kMB_YESNO:
      return result == kYES || result == kNO;
  }
  // A type value outside the enumerators accepts no answer.
  return false;
}

}  // namespace

EMsgBoxResult MessageBoxService::Show(const char* text, const char* caption, EMsgBoxType type,
                                      const MessageBoxCompletion& completion) const {
  if (!mResponder) return kNoResult;
  // Copied first: a responder may replace itself while its box is open.
  const MessageBoxResponder responder = mResponder;
  const MessageBoxRequest request{text != nullptr ? text : "", caption != nullptr ? caption : "", type};
  EMsgBoxResult result = responder(request);
  // For example, a kMB_OK box answered with kYES reports kNoResult.
  if (!IsButtonOf(type, result)) result = kNoResult;
  if (completion) completion(result);
  return result;
}

}  // namespace iplug
