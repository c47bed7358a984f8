#pragma once
// The idle tick's hand-over to the editor's two Limiter meters: the audio thread's maxima since
// the previous tick, taken by exchange, go to the meters found by their tags, which move their
// own ballistics. [host-call lock], while the editor is open.

namespace iplug::igraphics {
class IGraphics;
}

namespace ulvaren::plugin {

class MeterHandOff;

// The reduction meter (kCtrlTagReductionMeter) and the output meter (kCtrlTagOutputMeter), each
// when the editor has it; a maximum is only taken for a meter that is there to show it.
void FeedLimiterMeters(iplug::igraphics::IGraphics& ui, MeterHandOff& meters);

// The editor's maxima left over from before it last closed: dropped when it opens again, so that
// its new meters start from their own values rather than an old peak.
void DropLimiterMeterMaxima(MeterHandOff& meters);

}  // namespace ulvaren::plugin
