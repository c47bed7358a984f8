/*
 * Turns a cached feed text into an update worth showing. FindNewerVersion parses the feed and
 * takes this product's object. It reads that object's "version" and "page" strings and checks the
 * page byte by byte through IsAllowedPagePath. It then compares the two parsed versions and builds
 * the address from the fixed web-site host and the page. Every failure gives nothing rather than
 * an error.
 */
#include "src/updates/update_feed.h"

#include "src/platform/json.h"
#include "src/updates/update_constants.h"
#include "src/updates/version.h"

namespace halvorsk::updates {
namespace {

using platform::JsonKind;
using platform::JsonValue;

bool IsPageByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#' ||
         c == '-' || c == '/' || c == '_';
}

const std::string* StringMember(const JsonValue& object, const char* key) {
  const JsonValue* member = object.FindMember(key);
  if (member == nullptr || member->kind != JsonKind::String) return nullptr;
  return &member->string;
}

}  // namespace

// "/" alone passes, while "//x" fails the second-byte test and "x/" fails the first-byte test.
bool IsAllowedPagePath(const std::string& page) {
  if (page.empty() || page.size() > kMaxPageBytes || page[0] != '/') return false;
  if (page.size() > 1 && page[1] == '/') return false;
  for (const char c : page) {
    if (!IsPageByte(c)) return false;
  }
  return true;
}

std::optional<AvailableUpdate> FindNewerVersion(const std::string& feed, const std::string& productKey,
                                                const std::string& ownVersion) {
  // The length cap is tested before parsing, so an oversized feed is never parsed at all.
  if (feed.size() > kMaxFeedBytes) return std::nullopt;
  const std::optional<JsonValue> parsed = platform::ParseJson(feed);
  if (!parsed) return std::nullopt;
  const JsonValue* entry = parsed->FindMember(productKey);
  if (entry == nullptr || entry->kind != JsonKind::Object) return std::nullopt;
  const std::string* version = StringMember(*entry, "version");
  const std::string* page = StringMember(*entry, "page");
  if (version == nullptr || page == nullptr || !IsAllowedPagePath(*page)) return std::nullopt;

  const std::optional<Version> published = ParseVersion(*version);
  const std::optional<Version> own = ParseVersion(ownVersion);
  // Arrays compare part by part from the first, as versions do.
  if (!published || !own || !(*own < *published)) return std::nullopt;
  return AvailableUpdate{*version, std::string("https://") + kWebSiteHost + *page};
}

}  // namespace halvorsk::updates
