#pragma once
// The host-neutral base of every plug-in: its configuration, the parameter notifications on the
// processing side, and the state: the plug-in's own chunk (SerializeState / UnserializeState) and
// the default format that serves when the plug-in writes none, every parameter's plain value as a
// little-endian double, in index order.

#include <string>

#include "framework/iplug/byte_chunk.h"
#include "framework/iplug/config.h"
#include "framework/iplug/ig_editor_delegate.h"

namespace iplug {

class IPluginBase : public igraphics::IGEditorDelegate {
 public:
  explicit IPluginBase(const Config& config);
  ~IPluginBase() override;

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  const char* GetAppGroupID() const { return mAppGroupID.c_str(); }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  // The packed version of the configuration (0x0000040B), or as text: "0.4.11".
  int GetPluginVersion() const { return mVersion; }
  void GetPluginVersionStr(WDL_String& text) const;
  int NPresets() const { return mNPresets; }
  EIPlugPluginType GetPluginType() const { return mPluginType; }
  bool DoesStateChunks() const { return mDoesStateChunks; }
  bool HasUI() const { return mHasUI; }
  bool GetHostResizeEnabled() const { return mHostResize; }
  bool DoesMIDIIn() const { return mDoesMidiIn; }
  bool DoesMIDIOut() const { return mDoesMidiOut; }

  // --- Parameter notifications ------------------------------------------------------------------

  // After a parameter changed, on the thread that made the change: [audio] for changes the host
  // sends with a block (sampleOffset >= 0 is their position in the block), [host-call lock]
  // otherwise (the host's controller, the editor, a state restore). Must stay lock-free and
  // allocation-free for [audio].
  virtual void OnParamChange(int /*paramIdx*/, EParamSource /*source*/, int /*sampleOffset*/ = -1) {}
  // [host-call lock] OnParamChange(paramIdx, source) for every parameter, in index order.
  void OnParamReset(EParamSource source);
  // [host-call lock] Every parameter back to its default, then OnParamReset(kReset).
  void DefaultParamValues();

  // --- State ----------------------------------------------------------------------------------------

  // [host-call lock]: the binding's getState and setState and the preset operations call these
  // while [audio] may be processing. The defaults use the plain format.
  // SerializeState appends to the chunk; true when it was written.
  virtual bool SerializeState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  // Reads from startPos; returns the position after the state, or a negative number when the
  // chunk is damaged.
  virtual int UnserializeState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

  // Appends every parameter's value as a double, index 0 first.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads NParams() doubles from startPos. Only a complete set is applied: each value through its
  // parameter's Constrain (so a stored NaN gives the default), one atomic store each, then
  // OnParamReset(kPresetRecall). Returns the position after the last value; -1, with nothing
  // changed, when the chunk ends before the last value or startPos is negative.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

 private:
  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  std::string mBundleID;
  std::string mAppGroupID;
  int mUniqueID;
  int mMfrID;
  int mVersion;
  int mNPresets;
  EIPlugPluginType mPluginType;
  bool mDoesStateChunks;
  bool mHasUI;
  bool mHostResize;
  bool mDoesMidiIn;
  bool mDoesMidiOut;
};

}  // namespace iplug
