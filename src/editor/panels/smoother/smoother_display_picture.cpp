#include "src/editor/panels/smoother/smoother_display_picture.h"

namespace smoother_panel {

bool SmootherDisplayPicture::operator==(const SmootherDisplayPicture& other) const {
  const SmootherAnalyzerReading& a = reading;
  const SmootherAnalyzerReading& b = other.reading;
  // The reading's spectrum is drawn only through the held curve.
  return bounds == other.bounds && a.valid == b.valid && a.attenuation == b.attenuation &&
         a.maxAttenuation == b.maxAttenuation && delta == other.delta && held == other.held && nodes == other.nodes &&
         selectedNode == other.selectedNode && popupNode == other.popupNode;
}

}  // namespace smoother_panel
