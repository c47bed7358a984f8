// Identifiers and text as they cross the binary interface.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/vst3/audio_processor.h"
#include "framework/vst3/component.h"
#include "framework/vst3/edit_controller.h"
#include "framework/vst3/strings.h"
#include "framework/vst3/unknown.h"

namespace {

using namespace Steinberg;

TEST(Uid, LinuxByteOrderAndTextForm) {
  // The product's class id words: on Linux each word is written most-significant byte first, so
  // the 32-digit text equals the words as written, the same text as on Windows.
  const Uid uid = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x486C766B, 0x486C556C);
  const unsigned char kLinux[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                    0x48, 0x6C, 0x76, 0x6B, 0x48, 0x6C, 0x55, 0x6C};
  EXPECT_EQ(std::memcmp(uid.bytes, kLinux, 16), 0);
  EXPECT_EQ(vst3::UidToString(uid), "F2AEE70D00DE4F4E486C766B486C556C");

  struct Case {
    Uid iid;
    const char* text;
  };
  const Case kCases[] = {
      {FUnknown::iid, "0000000000000000C000000000000046"},
      {Vst::IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
      {Vst::IEditController::iid, "DCD7BBE37742448DA874AACC979C759E"},
      {Vst::IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
  };
  for (const Case& c : kCases) EXPECT_EQ(vst3::UidToString(c.iid), c.text);
  EXPECT_FALSE(SameUid(nullptr, FUnknown::iid));
}

TEST(Text, Utf8AndUtf16BothWays) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case kCases[] = {
      {"", u""},
      {"Gain", u"Gain"},
      {"-6.0 dB \xC2\xB0", u"-6.0 dB \u00B0"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},  // outside the basic plane: a surrogate pair
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(vst3::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(vst3::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
  // Malformed input of either kind becomes the replacement character, never a crash.
  struct Bad {
    std::string utf8;
    std::u16string utf16;
  };
  const Bad kBad[] = {
      {"\xFF", u"\uFFFD"}, {"a\xC2", u"a\uFFFD"}, {"\xC0\xAF", u"\uFFFD"}, {"\xED\xA0\x80", u"\uFFFD"}};
  for (const Bad& b : kBad) EXPECT_EQ(vst3::Utf8ToUtf16(b.utf8), b.utf16);
  EXPECT_EQ(vst3::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Text, FixedFieldsAreTerminatedAndCutOnCharacterBoundaries) {
  struct Case {
    std::string utf8;
    std::size_t capacity;
    std::string expected8;
    std::u16string expected16;
  };
  const Case kCases[] = {
      {"Gain", 8, "Gain", u"Gain"},
      {"Gain", 4, "Gai", u"Gai"},
      {"a\xC3\xA9", 3, "a", u"a\u00E9"},            // 2-byte sequence does not fit in 8 bits
      {"\xF0\x9F\x8E\xB5x", 3, "", u"\U0001F3B5"},  // a pair is never split
      {"\xF0\x9F\x8E\xB5x", 2, "", u""},
      {"x", 1, "", u""},
  };
  for (const Case& c : kCases) {
    char narrow[16];
    char16_t wide[16];
    std::memset(narrow, 'Z', sizeof narrow);
    std::fill(std::begin(wide), std::end(wide), u'Z');
    vst3::CopyToField(narrow, c.capacity, c.utf8);
    vst3::CopyToField(wide, c.capacity, c.utf8);
    EXPECT_EQ(std::string(narrow), c.expected8) << c.utf8 << " " << c.capacity;
    EXPECT_EQ(std::u16string(wide), c.expected16) << c.utf8 << " " << c.capacity;
    EXPECT_EQ(narrow[c.capacity], 'Z');  // nothing written past the field
  }
}

}  // namespace
