// A host that calls the plug-in's idle timer after the instance is gone.
#include <gtest/gtest.h>

#include "tests/host/late_run_loop.h"
#include "tests/testplugin/test_gain_fixture.h"

namespace testgain_host {
namespace {

TEST_F(TestGainHost, AnIdleTimerCalledAfterTheInstanceIsGoneDoesNothing) {
  LateRunLoop late;
  context.OfferRunLoop(&late);
  {
    auto instance = MakeInstance();
    ASSERT_NE(instance, nullptr);
    late.CallEveryone();  // one tick while the instance lives
  }
  late.CallEveryone();  // the instance is gone: its timer does nothing
  context.OfferRunLoop(nullptr);
}

}  // namespace
}  // namespace testgain_host
