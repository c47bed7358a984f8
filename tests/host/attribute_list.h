#pragma once
// Attribute lists and messages as a host makes them.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "framework/vst3/messages.h"
#include "tests/host/host_object.h"

namespace vst3::testhost {

class AttributeList final : public HostObject<Vst::IAttributeList> {
 public:
  // Made by the host for the plug-in: deleted by its last release.
  static AttributeList* NewOnHeap();

  tresult setInt(AttrID id, int64 value) override;
  tresult getInt(AttrID id, int64* value) override;
  tresult setFloat(AttrID id, double value) override;
  tresult getFloat(AttrID id, double* value) override;
  tresult setString(AttrID id, const Vst::TChar* string) override;
  tresult getString(AttrID id, Vst::TChar* string, uint32 sizeInBytes) override;
  tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
  tresult getBinary(AttrID id, const void** data, uint32* sizeInBytes) override;

  // Convenience for tests: UTF-8 in, UTF-16 stored.
  void SetText(const char* id, const std::string& utf8);

 private:
  using Value = std::variant<int64, double, std::u16string, std::vector<std::uint8_t>>;
  std::map<std::string, Value> mValues;
};

class Message final : public HostObject<Vst::IMessage> {
 public:
  static Message* NewOnHeap();

  FIDString getMessageID() override { return mId.c_str(); }
  void setMessageID(FIDString id) override { mId = id != nullptr ? id : ""; }
  // Borrowed: the list lives as long as the message.
  Vst::IAttributeList* getAttributes() override { return &mAttributes; }

 private:
  std::string mId;
  AttributeList mAttributes;
};

}  // namespace vst3::testhost
