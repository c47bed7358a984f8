/*
 * Holds the plug-in's fixed configuration, copied from Config at construction, and implements the
 * plain state format of one double per parameter in index order. UnserializeParams reads the whole
 * set into a scratch vector before touching any parameter. Both reset paths end in OnParamReset,
 * so the plug-in hears every parameter once.
 */
#include "framework/iplug/plugin_base.h"

#include <vector>

namespace iplug {
namespace {

// Config text fields may be null, and a std::string cannot be built from null, so they become
// empty.
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

IPluginBase::IPluginBase(const Config& config)
    : igraphics::IGEditorDelegate(config.nParams),
      mPluginName(OrEmpty(config.pluginName)),
      mProductName(OrEmpty(config.productName)),
      mMfrName(OrEmpty(config.mfrName)),
      mBundleID(OrEmpty(config.bundleID)),
      mAppGroupID(OrEmpty(config.appGroupID)),
      mUniqueID(config.uniqueID),
      mMfrID(config.mfrID),
      mVersion(config.vendorVersion),
      mNPresets(config.nPresets),
      mPluginType(config.plugType),
      mDoesStateChunks(config.plugDoesChunks),
      mHasUI(config.plugHasUI),
      mHostResize(config.plugHostResize),
      mDoesMidiIn(config.plugDoesMidiIn),
      mDoesMidiOut(config.plugDoesMidiOut) {
  SetEditorSize(config.plugWidth, config.plugHeight);
  SetSizeConstraints(config.plugMinWidth, config.plugMaxWidth, config.plugMinHeight, config.plugMaxHeight);
}

IPluginBase::~IPluginBase() = default;

void IPluginBase::GetPluginVersionStr(WDL_String& text) const {
  const unsigned v = static_cast<unsigned>(mVersion);
  // The upper 16 bits give the major number, then 8 bits minor and 8 bits patch: 0x0000040B gives
  // 0, 4, 11, printed as 0.4.11.
  text.SetFormatted(0, "%u.%u.%u", v >> 16, (v >> 8) & 0xFFu, v & 0xFFu);
}

void IPluginBase::OnParamReset(EParamSource source) {
  for (int i = 0; i < NParams(); ++i) OnParamChange(i, source);
}

void IPluginBase::DefaultParamValues() {
  // All defaults are set before any notification, so each OnParamChange already sees the whole
  // reset set.
  for (int i = 0; i < NParams(); ++i) GetParam(i)->SetToDefault();
  OnParamReset(kReset);
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const {
  for (int i = 0; i < NParams(); ++i) {
    const double value = GetParam(i)->Value();
    // A failed Put stops at once; values already appended stay in the chunk.
    if (chunk.Put(&value) < 0) return false;
  }
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos) {
  std::vector<double> values(static_cast<std::size_t>(NParams()));
  int pos = startPos;
  for (double& value : values) pos = chunk.Get(&value, pos);
  // With no parameters nothing is read, and a non-negative startPos comes back unchanged.
  if (pos < 0) return -1;
  // Values are applied only after the whole set was read, so a chunk that ends early changes
  // nothing.
  for (int i = 0; i < NParams(); ++i) GetParam(i)->Set(values[static_cast<std::size_t>(i)]);
  OnParamReset(kPresetRecall);
  return pos;
}

}  // namespace iplug
