#pragma once
// Messages between connected objects and the keyed attribute lists they carry.

#include "framework/vst3/vst_types.h"

namespace Steinberg::Vst {

// Host side, borrowed for the call that hands it over (setChannelContextInfos: [host-call lock]).
// Keys are 8-bit strings.
class IAttributeList : public FUnknown {
 public:
  using AttrID = const char*;

  virtual tresult setInt(AttrID id, int64 value) = 0;
  virtual tresult getInt(AttrID id, int64* value) = 0;
  virtual tresult setFloat(AttrID id, double value) = 0;
  virtual tresult getFloat(AttrID id, double* value) = 0;
  virtual tresult setString(AttrID id, const TChar* string) = 0;
  // sizeInBytes counts bytes (256 for a String128), not characters.
  virtual tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
  virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
  virtual tresult getBinary(AttrID id, const void** data, uint32* sizeInBytes) = 0;

  static constexpr Uid iid = MakeUid(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
};

// Host side, borrowed for the notify call that hands it over.
class IMessage : public FUnknown {
 public:
  virtual FIDString getMessageID() = 0;
  virtual void setMessageID(FIDString id) = 0;
  virtual IAttributeList* getAttributes() = 0;

  static constexpr Uid iid = MakeUid(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
};

// The host connects the component and the controller through it.
class IConnectionPoint : public FUnknown {
 public:
  // No lock of ours: hosts make them one at a time, outside processing.
  virtual tresult connect(IConnectionPoint* other) = 0;
  virtual tresult disconnect(IConnectionPoint* other) = 0;
  // [any] (SingleComponentEffect reads no message).
  virtual tresult notify(IMessage* message) = 0;

  static constexpr Uid iid = MakeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
};

}  // namespace Steinberg::Vst
