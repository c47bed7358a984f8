/*
 * Checks EncodeBase64 and DecodeBase64 against the RFC 4648 test vectors and against random data
 * of every length below 300. It also checks that decoding accepts only the padded standard
 * alphabet with no whitespace, and that the output vector is emptied whether decoding succeeds or
 * fails. Bytes turns a string into the byte vector both functions use.
 */
#include "src/platform/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace halvorsk::platform {
namespace {

using namespace std::string_literals;

// The strings may hold NUL bytes, so the copy takes the whole range rather than stopping at the
// first zero.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Base64, MatchesTheRfc4648Vectors) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // The "s" suffix keeps the three NUL bytes; a plain literal would build an empty std::string.
  // The last three cases reach the top of the alphabet, "/" and "+".
  const Case kCases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\0\0\0"s, "AAAA"}, {"\xff\xff\xff", "////"}, {"\xfb\xef\xbe", "++++"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(EncodeBase64(Bytes(c.bytes)), c.text);
    std::vector<std::uint8_t> decoded;
    EXPECT_TRUE(DecodeBase64(c.text, decoded)) << c.text;
    EXPECT_EQ(decoded, Bytes(c.bytes)) << c.text;
  }
}

TEST(Base64, RandomBytesRoundTrip) {
  // A fixed seed makes every run decode the same bytes, so a failure can be repeated.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  // Sizes 0 to 299 cover all three remainders modulo 3, and so each padding length.
  for (std::size_t size = 0; size < 300; ++size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(rng));
    const std::string text = EncodeBase64(bytes);
    // Padded output is four characters per started group of three bytes: 4 bytes give 4 × ((4 + 2)
    // / 3) = 8 characters.
    EXPECT_EQ(text.size(), 4 * ((size + 2) / 3));
    std::vector<std::uint8_t> decoded;
    ASSERT_TRUE(DecodeBase64(text, decoded)) << text;
    EXPECT_EQ(decoded, bytes);
  }
}

TEST(Base64, DecoderAcceptsOnlyTheStrictForm) {
  struct Case {
    std::string text;
    bool accepted;
    std::string bytes;  // when accepted
  };
  // Refused cases include missing or short padding, padding followed by more groups, too much
  // padding, whitespace or line breaks anywhere, the URL-safe "-" and "_", high bytes and an
  // embedded NUL.
  const Case kCases[] = {
      // padding bits that are not zero are dropped, not refused
      {"Zh==", true, "f"},
      {"Zm9=", true, "fo"},
      {"Zg", false, ""},
      {"Zm9vY", false, ""},
      {"Zm9vYg=", false, ""},
      {"Zg==Zm9v", false, ""},
      {"Zm9vZg==Zm9v", false, ""},
      {"Zg=a", false, ""},
      {"Z===", false, ""},
      {"====", false, ""},
      {"Zm9v====", false, ""},
      {"Zm9 ", false, ""},
      {" Zm9", false, ""},
      {"Zm\n9", false, ""},
      {"Zm9v\r\nZm9v", false, ""},
      {"Zm-_", false, ""},
      {"Zm9\x80", false, ""},
      {"Zm9\xff", false, ""},
      {"Zm9\0"s, false, ""},
  };
  for (const Case& c : kCases) {
    std::vector<std::uint8_t> decoded;
    EXPECT_EQ(DecodeBase64(c.text, decoded), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(decoded, Bytes(c.bytes)) << c.text;
    }
  }
}

// A caller's vector with old content must come back empty on an empty success and on a failure,
// and must hold only the decoded bytes otherwise.
TEST(Base64, DecoderClearsItsOutputFirst) {
  std::vector<std::uint8_t> out = {1, 2, 3};
  EXPECT_TRUE(DecodeBase64("", out));
  EXPECT_TRUE(out.empty());
  out = {1, 2, 3};
  EXPECT_FALSE(DecodeBase64("Zm9vY", out));
  EXPECT_TRUE(out.empty());
  out = {1, 2, 3};
  EXPECT_TRUE(DecodeBase64("Zm8=", out));
  EXPECT_EQ(out, Bytes("fo"));
}

}  // namespace
}  // namespace halvorsk::platform
