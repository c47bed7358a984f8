/*
 * Stores text in a std::string and makes every length cut through FittingLength, so Set, Append
 * and the formatted forms share one UTF-8-aware limit. The formatted forms print with the C locale
 * set for the calling thread only, then put back that thread's previous locale. The cut comes
 * after formatting.
 */
#include "framework/iplug/wdl_string.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <vector>

namespace {

// Bytes of text that fit in maxLen without splitting a UTF-8 sequence.
std::size_t FittingLength(const char* text, std::size_t length, int maxLen) {
  // maxLen <= 0 means no limit.
  if (maxLen <= 0 || length <= static_cast<std::size_t>(maxLen)) return length;
  std::size_t n = static_cast<std::size_t>(maxLen);
  // Back up over continuation bytes (10xxxxxx) to the start of the cut sequence.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// The C locale, made once; formatting switches this thread to it for the call.
locale_t CLocale() {
  // If newlocale fails this is null, and formatting runs in the thread's current locale.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

std::string FormatInCLocale(const char* format, va_list args) {
  if (format == nullptr) return {};
  const locale_t c = CLocale();
  const locale_t previous = c != static_cast<locale_t>(nullptr) ? uselocale(c) : nullptr;

  va_list copy;
  // vsnprintf consumes a va_list, so the sizing pass uses a copy and leaves args for the second
  // pass.
  va_copy(copy, args);
  char small[256];
  const int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);

  std::string out;
  // Output that fits the 256-byte buffer is taken as is; longer output is printed again into a
  // buffer of needed + 1 bytes for the terminator. A negative result or empty output gives empty
  // text.
  if (needed > 0 && static_cast<std::size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(needed));
  } else if (needed > 0) {
    std::vector<char> large(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    out.assign(large.data(), static_cast<std::size_t>(needed));
  }

  if (previous != static_cast<locale_t>(nullptr)) uselocale(previous);
  return out;
}

}  // namespace

void WDL_String::Set(const char* text, int maxLen) {
  mText.clear();
  // Set is Append onto cleared text, so a null text leaves it empty.
  Append(text, maxLen);
}

void WDL_String::Append(const char* text, int maxLen) {
  if (text == nullptr) return;
  mText.append(text, FittingLength(text, std::strlen(text), maxLen));
}

void WDL_String::SetFormatted(int maxLen, const char* format, ...) {
  mText.clear();
  va_list args;
  va_start(args, format);
  AppendFormattedArgs(maxLen, format, args);
  va_end(args);
}

void WDL_String::AppendFormatted(int maxLen, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormattedArgs(maxLen, format, args);
  va_end(args);
}

void WDL_String::AppendFormattedArgs(int maxLen, const char* format, va_list args) {
  const std::string text = FormatInCLocale(format, args);
  // The limit counts bytes of the finished text, not of the format.
  mText.append(text, 0, FittingLength(text.c_str(), text.size(), maxLen));
}
