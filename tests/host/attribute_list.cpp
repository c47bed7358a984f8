#include "tests/host/attribute_list.h"

#include <algorithm>

#include "framework/vst3/strings.h"

namespace vst3::testhost {

AttributeList* AttributeList::NewOnHeap() {
  auto* list = new AttributeList;
  list->DeleteAtLastRelease();
  return list;
}

Message* Message::NewOnHeap() {
  auto* message = new Message;
  message->DeleteAtLastRelease();
  return message;
}

tresult AttributeList::setInt(AttrID id, int64 value) {
  if (id == nullptr) return kInvalidArgument;
  mValues[id] = value;
  return kResultOk;
}

tresult AttributeList::getInt(AttrID id, int64* value) {
  auto it = id != nullptr ? mValues.find(id) : mValues.end();
  if (value == nullptr || it == mValues.end() || !std::holds_alternative<int64>(it->second)) return kResultFalse;
  *value = std::get<int64>(it->second);
  return kResultOk;
}

tresult AttributeList::setFloat(AttrID id, double value) {
  if (id == nullptr) return kInvalidArgument;
  mValues[id] = value;
  return kResultOk;
}

tresult AttributeList::getFloat(AttrID id, double* value) {
  auto it = id != nullptr ? mValues.find(id) : mValues.end();
  if (value == nullptr || it == mValues.end() || !std::holds_alternative<double>(it->second)) return kResultFalse;
  *value = std::get<double>(it->second);
  return kResultOk;
}

tresult AttributeList::setString(AttrID id, const Vst::TChar* string) {
  if (id == nullptr || string == nullptr) return kInvalidArgument;
  mValues[id] = std::u16string(string);
  return kResultOk;
}

tresult AttributeList::getString(AttrID id, Vst::TChar* string, uint32 sizeInBytes) {
  auto it = id != nullptr ? mValues.find(id) : mValues.end();
  const std::size_t units = sizeInBytes / sizeof(Vst::TChar);
  if (string == nullptr || units == 0 || it == mValues.end() || !std::holds_alternative<std::u16string>(it->second))
    return kResultFalse;
  const std::u16string& text = std::get<std::u16string>(it->second);
  const std::size_t n = std::min(text.size(), units - 1);
  text.copy(string, n);
  string[n] = 0;
  return kResultOk;
}

tresult AttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes) {
  if (id == nullptr || (data == nullptr && sizeInBytes > 0)) return kInvalidArgument;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  mValues[id] = std::vector<std::uint8_t>(bytes, bytes + sizeInBytes);
  return kResultOk;
}

tresult AttributeList::getBinary(AttrID id, const void** data, uint32* sizeInBytes) {
  auto it = id != nullptr ? mValues.find(id) : mValues.end();
  if (data == nullptr || sizeInBytes == nullptr || it == mValues.end() ||
      !std::holds_alternative<std::vector<std::uint8_t>>(it->second))
    return kResultFalse;
  const auto& bytes = std::get<std::vector<std::uint8_t>>(it->second);
  *data = bytes.data();
  *sizeInBytes = static_cast<uint32>(bytes.size());
  return kResultOk;
}

void AttributeList::SetText(const char* id, const std::string& utf8) { mValues[id] = Utf8ToUtf16(utf8); }

}  // namespace vst3::testhost
