#pragma once
// The framework's text string: UTF-8 bytes, never null, with printf-style formatting that always
// uses the C locale (a host may switch the process to a locale with a decimal comma).
//
// Lengths are in bytes. A length limit never cuts a UTF-8 sequence in half: the text ends before
// the sequence that would not fit. Never [audio]: it allocates.

#include <cstdarg>
#include <string>

class WDL_String {
 public:
  WDL_String() = default;
  WDL_String(const char* text) { Set(text); }  // NOLINT: converts like a C string

  // maxLen > 0 keeps at most maxLen bytes; a null text is the empty text.
  void Set(const char* text, int maxLen = 0);
  void Append(const char* text, int maxLen = 0);
  // Formats into at most maxLen bytes (maxLen <= 0: no limit).
  void SetFormatted(int maxLen, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void AppendFormatted(int maxLen, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }
  void Clear() { mText.clear(); }

  bool operator==(const WDL_String& other) const { return mText == other.mText; }

 private:
  void AppendFormattedArgs(int maxLen, const char* format, va_list args);

  std::string mText;
};
