// The error trap on a connection of its own: a trap over requests the server has answered already
// ends without a round trip, and one over a failing request still keeps its error from the
// handler installed before it.

#include <gtest/gtest.h>

#include "framework/igraphics/x11_error_trap.h"

// Last: Xlib's macros would break the framework header above.
#include <X11/Xlib.h>

namespace x11test {
namespace {

using iplug::igraphics::X11ErrorTrap;

int gErrorsAtTheHandler = 0;
int CountError(Display*, XErrorEvent*) {
  ++gErrorsAtTheHandler;
  return 0;
}

class X11ErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run under tests/x11/run_with_xvfb.sh";
    before = XSetErrorHandler(&CountError);
    gErrorsAtTheHandler = 0;
  }
  void TearDown() override {
    XSetErrorHandler(before);
    if (display != nullptr) XCloseDisplay(display);
  }

  Display* display = nullptr;
  XErrorHandler before = nullptr;
};

// A frame that sent nothing (its events only read) must not pay a round trip for its trap.
TEST_F(X11ErrorTrapTest, NothingUnansweredMeansNoRoundTrip) {
  XSync(display, False);
  const unsigned long next = XNextRequest(display);
  {
    X11ErrorTrap trap(display);
    EXPECT_FALSE(trap.Failed());
  }
  EXPECT_EQ(XNextRequest(display), next);
}

// Table: the trap asked, and the trap only ended; either way the handler before it sees nothing.
TEST_F(X11ErrorTrapTest, AnErrorOnItsWayStillReachesTheTrap) {
  const Window missing = 0x3FFFFFFF;  // an id no client of this server has made
  for (const bool asked : {true, false}) {
    XSync(display, False);
    {
      X11ErrorTrap trap(display);
      XMapWindow(display, missing);
      if (asked) {
        EXPECT_TRUE(trap.Failed());
      }
    }
    EXPECT_EQ(gErrorsAtTheHandler, 0) << asked;
  }
}

}  // namespace
}  // namespace x11test
