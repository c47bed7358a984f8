/*
 * Keeps host-side attributes in mValues, each ID holding one int64, double, UTF-16 string or byte
 * vector. Each setter replaces whatever kind was stored under that ID before. A getter reports
 * kResultFalse when the ID is null, missing or holds another kind. NewOnHeap builds lists and
 * messages that delete themselves at their last release.
 */
#include "tests/host/attribute_list.h"

#include <algorithm>

#include "framework/vst3/strings.h"

namespace vst3::testhost {

// Only objects made here are marked to delete themselves when released for the last time.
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

namespace {

// A null ID is an invalid argument. Otherwise the new value overwrites any earlier one, of any
// kind.
template <class T, class Map>
tresult SetValue(Map& values, Vst::IAttributeList::AttrID id, T value) {
  if (id == nullptr) return kInvalidArgument;
  values[id] = value;
  return kResultOk;
}

template <class T, class Map>
tresult GetValue(const Map& values, Vst::IAttributeList::AttrID id, T* value) {
  // A null ID is looked up as absent, so getters answer kResultFalse rather than kInvalidArgument.
  auto it = id != nullptr ? values.find(id) : values.end();
  if (value == nullptr || it == values.end() || !std::holds_alternative<T>(it->second)) return kResultFalse;
  *value = std::get<T>(it->second);
  return kResultOk;
}

}  // namespace

tresult AttributeList::setInt(AttrID id, int64 value) { return SetValue(mValues, id, value); }
tresult AttributeList::getInt(AttrID id, int64* value) { return GetValue(mValues, id, value); }
tresult AttributeList::setFloat(AttrID id, double value) { return SetValue(mValues, id, value); }
tresult AttributeList::getFloat(AttrID id, double* value) { return GetValue(mValues, id, value); }

tresult AttributeList::setString(AttrID id, const Vst::TChar* string) {
  if (id == nullptr || string == nullptr) return kInvalidArgument;
  mValues[id] = std::u16string(string);
  return kResultOk;
}

// The buffer size counts bytes. With 2-byte units, 8 bytes hold 4 units, so at most 3 characters
// are copied and the text is always terminated.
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
  // A null pointer is accepted only with size 0, which stores an empty vector.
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
  // The pointer handed out refers to the stored vector, so it lasts only until that ID is set
  // again or the list is destroyed.
  const auto& bytes = std::get<std::vector<std::uint8_t>>(it->second);
  *data = bytes.data();
  *sizeInBytes = static_cast<uint32>(bytes.size());
  return kResultOk;
}

void AttributeList::SetText(const char* id, const std::string& utf8) { mValues[id] = Utf8ToUtf16(utf8); }

}  // namespace vst3::testhost
