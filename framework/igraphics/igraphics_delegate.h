#pragma once
// What the graphics layer asks of the plug-in's editor delegate. Every call is made on the UI
// (host main) thread from event handling or drawing.

#include <string>

namespace iplug::igraphics {

class IGraphicsDelegate {
 public:
  virtual ~IGraphicsDelegate() = default;

  // One host gesture per parameter: begin, any number of values (normalised 0..1), end.
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) = 0;
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue) = 0;
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) = 0;

  // The parameter list as the stock controls need it.
  virtual int NParams() const = 0;
  virtual double GetParamDefaultNormalized(int paramIdx) const = 0;
  // The display text of a normalised value, with a space and the unit label appended when
  // withLabel is set and the label is not empty.
  virtual std::string GetParamDisplayText(int paramIdx, double normalizedValue, bool withLabel) const = 0;

  // Window size in window pixels; adjusts it in place and tells whether it was acceptable.
  virtual bool ConstrainEditorResize(int& width, int& height) const {
    (void)width;
    (void)height;
    return true;
  }
  // The editor took a new window size; needsPlatformResize asks the host for it.
  virtual void EditorResizeFromUI(int width, int height, bool needsPlatformResize) {
    (void)width;
    (void)height;
    (void)needsPlatformResize;
  }
};

}  // namespace iplug::igraphics
