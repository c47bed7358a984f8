// The render probe's factory data.
#include "framework/vst3/module.h"
#include "tests/tools/probe/render_probe.h"

// Declares one class, the render probe, with its uid, its static Create as the create function,
// and the name that the render tests expect in messages.
vst3::FactoryDescription vst3::DescribeModule() {
  FactoryDescription factory;
  factory.vendor = "Halvorsk";
  ClassDescription probe;
  probe.cid = renderprobe::kProbeUid;
  probe.name = "Ulvaren Render Probe";
  probe.subCategories = "Fx|Tools";
  probe.version = "0.4.11";
  probe.sdkVersion = "VST 3.8.1";
  probe.create = &renderprobe::RenderProbe::Create;
  factory.classes.push_back(probe);
  return factory;
}
