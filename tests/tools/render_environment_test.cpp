// Where the render finds its bundle without --plugin, and when it shows progress.
#include <string>

#include "tests/tools/render_fixture.h"

namespace ulvaren::testing {
namespace {

// Installs the test gain under the module's own bundle name (the library must carry it too).
void InstallAsUlvaren(const std::filesystem::path& vst3Folder) {
  // The library inside the bundle must carry the bundle's own name, Ulvaren.so.
  const auto library = vst3Folder / "Ulvaren.vst3" / "Contents" / "x86_64-linux";
  std::filesystem::create_directories(library);
  // The test gain's built library is copied under that name.
  std::filesystem::copy_file(kTestGainBundle / "Contents" / "x86_64-linux" / "UlvarenTestGain.so", library / "Ulvaren.so");
}

// Without --plugin, a bundle under HOME/.vst3 is used first. When HOME holds none, the tool falls
// back to the bundle built with it, and without one it fails with exit 1 and writes no output.
TEST_F(RenderTest, WithoutPluginTheInstalledBundleComesFirstThenTheBuiltOne) {
  WriteAudio(Path("in.wav"), MakeNoise(2, 48000, 500, 0.5, 5));
  const auto installedHome = Path("installed-home");
  InstallAsUlvaren(installedHome / ".vst3");
  const auto emptyHome = Path("empty-home");
  std::filesystem::create_directories(emptyHome);

  // With stderrTerminal false no progress line is printed, and only HOME is set in the
  // environment.
  const ToolResult installed = Render({Path("in.wav").string(), Path("out.wav").string()},
                                      {.environment = {{"HOME", installedHome.string()}}, .stderrTerminal = false});
  ASSERT_EQ(installed.exitCode, 0) << installed.err;
  EXPECT_EQ(SummaryValue(installed.out, "plug-in"),
            "Ulvaren Test Gain (" + (installedHome / ".vst3" / "Ulvaren.vst3").string() + ")");

  // The first render's output is removed so that the no-bundle branch can check that no output was
  // written.
  std::filesystem::remove(Path("out.wav"));
  const ToolResult fallback =
      Render({Path("in.wav").string(), Path("out.wav").string()}, {.environment = {{"HOME", emptyHome.string()}}, .stderrTerminal = false});
  // kPluginBundle is empty when the tool was built without a bundle to fall back to.
  if (kPluginBundle.empty()) {
    EXPECT_EQ(fallback.exitCode, 1);
    EXPECT_NE(fallback.err.find("no Ulvaren.vst3 found: not installed at " +
                                (emptyHome / ".vst3" / "Ulvaren.vst3").string() +
                                " and none built with this tool (pass --plugin PATH.vst3)"),
              std::string::npos)
        << fallback.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.wav")));
  } else {
    ASSERT_EQ(fallback.exitCode, 0) << fallback.err;
    // The summary names the built bundle's path, inside parentheses at the end.
    EXPECT_TRUE(SummaryValue(fallback.out, "plug-in").ends_with(kPluginBundle.string() + ")")) << fallback.out;
  }
}

// A progress line must appear only when stderr is a terminal and the input is long enough. A
// 6-second input crosses that line and a 2-second one does not.
TEST_F(RenderTest, ProgressLineOnlyOnATerminalAndOnlyForLongFiles) {
  struct Case {
    const char* what;
    bool terminal;
    double seconds;
    bool progress;
  };
  const Case kCases[] = {
      {"long file, terminal", true, 6.0, true},
      {"short file, terminal", true, 2.0, false},
      {"long file, no terminal", false, 6.0, false},
  };
  // A low rate keeps the files small: 6 s at 8000 Hz is 48000 frames.
  constexpr int kRate = 8000;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteAudio(Path("in.wav"), MakeNoise(1, kRate, static_cast<std::int64_t>(c.seconds * kRate), 0.5, 6));
    const ToolResult r = Render({"--plugin", kTestGainBundle.string(), "--block", "64", Path("in.wav").string(),
                                 Path("out.wav").string()},
                                {.environment = {}, .stderrTerminal = c.terminal});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The 0% and 100% lines must both be present, or both absent.
    EXPECT_EQ(r.err.find("rendering:   0%") != std::string::npos, c.progress) << r.err;
    EXPECT_EQ(r.err.find("rendering: 100%") != std::string::npos, c.progress) << r.err;
    // The summary stays on stdout, whole.
    EXPECT_EQ(SummaryValue(r.out, "latency"), "0 samples");
  }
}

}  // namespace
}  // namespace ulvaren::testing
