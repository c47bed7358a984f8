// What a render refuses: each failure gets its exit code and a clear message, and leaves no
// output file (nor a temporary one) behind.
#include <signal.h>
#include <sndfile.h>

#include <chrono>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/render_fixture.h"

namespace ulvaren::testing {
namespace {

// One refused command line, the exit code it must produce, and text that stderr must contain.
struct ErrorCase {
  const char* what;
  std::vector<std::string> args;  // "@name" stands for the path of name in the test's folder
  int exitCode;
  const char* message;            // a part of what stderr must say
};

// SetUp lays out good and bad inputs and bundles in the test folder, then records its listing in
// before. ExpectFailures compares the folder against that listing after every case.
class RenderErrorTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The reference input is 1000 stereo frames at 48 kHz. The next two files differ from it only
    // in channel count and in rate.
    WriteAudio(Path("in.wav"), MakeNoise(2, 48000, 1000, 0.5, 1));
    WriteAudio(Path("three.wav"), MakeNoise(3, 48000, 1000, 0.5, 2));
    WriteAudio(Path("22k.wav"), MakeNoise(2, 22050, 1000, 0.5, 3));
    // A RIFF header that promises a WAV, then nothing that makes one.
    std::ofstream(Path("corrupt.wav"), std::ios::binary) << std::string("RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0", 20)
                                                         << std::string(64, '\x7f');
    // Plain text under a .wav name.
    std::ofstream(Path("text.wav")) << "this is not audio\n";

    std::filesystem::create_directories(Path("Plain folder"));
    // A bundle folder whose library directory holds no Empty.so.
    std::filesystem::create_directories(Path("Empty.vst3/Contents/x86_64-linux"));
    std::filesystem::create_directories(Path("Garbage.vst3/Contents/x86_64-linux"));
    // A .so that holds text, so loading it fails.
    std::ofstream(Path("Garbage.vst3/Contents/x86_64-linux/Garbage.so")) << "not a shared library";
    // A real shared library, but no VST 3 module.
    std::filesystem::create_directories(Path("Foreign.vst3/Contents/x86_64-linux"));
    std::filesystem::copy_file(ULVAREN_RENDER_FOREIGN_LIBRARY, Path("Foreign.vst3/Contents/x86_64-linux/Foreign.so"));
    // The snapshot is taken after every fixture exists, so any output or temporary file a run
    // leaves shows up as a difference.
    before = FilesIn(folder);
  }

  // Runs each case in the prepared folder and checks that the folder is as it was.
  void ExpectFailures(std::span<const ErrorCase> cases);

  std::vector<std::string> before;
};

// Bundle paths come from compile definitions.
const std::string kGain = ULVAREN_TEST_GAIN_BUNDLE;
const std::string kProbe = ULVAREN_RENDER_PROBE_BUNDLE;

// Cases that exit with code 2: bad options, bad values for --block and --set, and settings that
// the chosen plug-in rejects by name, range, step or read-only flag. The last case shows that one
// bad --set fails the run even when another is good.
const ErrorCase kUsageCases[] = {
    {"no arguments", {}, 2, "needs an input and an output file"},
    {"one file", {"@in.wav"}, 2, "needs an input and an output file"},
    {"three files", {"@in.wav", "@out.wav", "@more.wav"}, 2, "takes one input and one output file"},
    {"unknown option", {"--frobnicate", "@in.wav", "@out.wav"}, 2, "unknown option --frobnicate"},
    {"option without its value", {"@in.wav", "@out.wav", "--block"}, 2, "--block needs a value"},
    {"block 0", {"--block", "0", "@in.wav", "@out.wav"}, 2, "--block takes a whole number of frames from 1 to 65536"},
    {"block too large", {"--block=65537", "@in.wav", "@out.wav"}, 2, "from 1 to 65536, not \"65537\""},
    {"block not a number", {"--block", "12k", "@in.wav", "@out.wav"}, 2, "not \"12k\""},
    {"set without =", {"--set", "Gain", "@in.wav", "@out.wav"}, 2, "--set takes \"Parameter Name=value\""},
    {"set without a name", {"--set", "=3", "@in.wav", "@out.wav"}, 2, "names no parameter"},
    {"set without a value", {"--set", "Gain=", "@in.wav", "@out.wav"}, 2, "gives no value"},
    {"set to a word", {"--set", "Gain=loud", "@in.wav", "@out.wav"}, 2, "must be a number, not \"loud\""},
    {"set to a number and more", {"--set", "Gain=3dB", "@in.wav", "@out.wav"}, 2, "must be a number, not \"3dB\""},
    {"set to NaN", {"--set", "Gain=nan", "@in.wav", "@out.wav"}, 2, "must be a finite number"},
    {"set beyond double", {"--set", "Gain=1e999", "@in.wav", "@out.wav"}, 2, "must be a finite number"},
    {"output over the input", {"--plugin", kGain, "@in.wav", "@in.wav"}, 2, "would overwrite the input"},
    {"unknown parameter", {"--plugin", kGain, "--set", "Gian=1", "@in.wav", "@out.wav"}, 2,
     "unknown parameter \"Gian\"; the plug-in's parameters are:\n  Gain\n  Latency\n"},
    {"title in other case", {"--plugin", kGain, "--set", "gain=1", "@in.wav", "@out.wav"}, 2, "unknown parameter \"gain\""},
    {"above the range", {"--plugin", kGain, "--set", "Gain=12.5", "@in.wav", "@out.wav"}, 2,
     "\"Gain\" takes values from -60 to 12; 12.5 is out of range"},
    {"below the range", {"--plugin", kGain, "--set", "Gain=-61", "@in.wav", "@out.wav"}, 2, "-61 is out of range"},
    {"switch between its values", {"--plugin", kGain, "--set", "Latency=0.5", "@in.wav", "@out.wav"}, 2,
     "\"Latency\" takes one of 0, 1; 0.5 is not one of them"},
    {"switch above its values", {"--plugin", kGain, "--set", "Latency=2", "@in.wav", "@out.wav"}, 2, "2 is out of range"},
    {"three-way switch between steps", {"--plugin", kProbe, "--set", "Mode=1.5", "@in.wav", "@out.wav"}, 2,
     "\"Mode\" takes one of 0, 1, 2; 1.5 is not one of them"},
    {"read-only parameter", {"--plugin", kProbe, "--set", "Meter=0.5", "@in.wav", "@out.wav"}, 2, "\"Meter\" is read-only"},
    {"one good setting, one bad", {"--plugin", kGain, "--set", "Gain=-3", "--set", "Bypass=7", "@in.wav", "@out.wav"}, 2,
     "\"Bypass\" takes values from 0 to 1"},
};

// Cases that exit with code 1: problems with the input file, the bundle, the module, creating the
// class or processing. The probe's block failure surfaces at frame 100 because it fails on its
// second block of 100.
const ErrorCase kInputCases[] = {
    {"missing input", {"--plugin", kGain, "@nothing.wav", "@out.wav"}, 1, "nothing.wav: no such file"},
    {"input is a folder", {"--plugin", kGain, "@Plain folder", "@out.wav"}, 1, "it is a folder"},
    {"corrupt WAV", {"--plugin", kGain, "@corrupt.wav", "@out.wav"}, 1, "cannot read"},
    {"text named .wav", {"--plugin", kGain, "@text.wav", "@out.wav"}, 1, "cannot read"},
    {"three channels", {"--plugin", kGain, "@three.wav", "@out.wav"}, 1, "three.wav has 3 channels; ulvaren-render takes 1 or 2"},
    {"rate the plug-in refuses", {"--plugin", kProbe, "@22k.wav", "@out.wav"}, 1,
     "\"Ulvaren Render Probe\" does not process audio at 22050 Hz in blocks of 512 samples"},
    {"no bundle there", {"--plugin", "@Missing.vst3", "@in.wav", "@out.wav"}, 1, "no plug-in at"},
    {"folder that is no bundle", {"--plugin", "@Plain folder", "@in.wav", "@out.wav"}, 1, "is not a VST 3 bundle"},
    {"bundle without its library", {"--plugin", "@Empty.vst3", "@in.wav", "@out.wav"}, 1,
     "holds no Contents/x86_64-linux/Empty.so"},
    {"library that does not load", {"--plugin", "@Garbage.vst3", "@in.wav", "@out.wav"}, 1, "cannot load"},
    {"library that is no VST 3 module", {"--plugin", "@Foreign.vst3", "@in.wav", "@out.wav"}, 1,
     "is not a VST 3 module (it lacks GetPluginFactory, ModuleEntry or ModuleExit)"},
    {"class that will not create", {"--plugin", ULVAREN_RENDER_REFUSING_BUNDLE, "@in.wav", "@out.wav"}, 1,
     "the plug-in class \"Ulvaren Render Refusing\" could not be created"},
    {"plug-in that fails a block", {"--plugin", kProbe, "--set", "Fail=1", "--block", "100", "@in.wav", "@out.wav"}, 1,
     "the plug-in failed to process the block at frame 100"},
    {"output folder missing", {"--plugin", kGain, "@in.wav", "@no folder/out.wav"}, 1, "cannot write in"},
};

// An argument that starts with "@" becomes a path in the folder, so "@in.wav" becomes
// folder/in.wav. Everything else passes through unchanged.
std::vector<std::string> Expand(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  std::vector<std::string> expanded;
  for (const auto& a : args) expanded.push_back(a.rfind('@', 0) == 0 ? (folder / a.substr(1)).string() : a);
  return expanded;
}

// For each case it checks the exit code, the "ulvaren-render: " prefix, the message text, an empty
// stdout and an unchanged folder.
void RenderErrorTest::ExpectFailures(std::span<const ErrorCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolResult r = Render(Expand(c.args, folder));
    EXPECT_EQ(r.exitCode, c.exitCode);
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(r.err.rfind("ulvaren-render: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(FilesIn(folder), before);
  }
}

TEST_F(RenderErrorTest, CommandLinesThatCannotBeFollowedExitTwoAndLeaveNoFile) { ExpectFailures(kUsageCases); }

TEST_F(RenderErrorTest, BadInputAndPluginsThatFailExitOneAndLeaveNoFile) { ExpectFailures(kInputCases); }

// Gain=99 is out of range and exits with 2, and an existing out.wav keeps its content byte for
// byte.
TEST_F(RenderErrorTest, AFailedRenderLeavesAnOlderOutputAsItWas) {
  std::ofstream(Path("out.wav")) << "the user's older render";
  const ToolResult r = Render({"--plugin", kGain, "--set", "Gain=99", Path("in.wav").string(), Path("out.wav").string()});
  EXPECT_EQ(r.exitCode, 2);
  std::ifstream old(Path("out.wav"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the user's older render");
}

// SIGINT during a render must end it with exit 130 and a message, and must leave the folder as it
// was before the render.
TEST_F(RenderErrorTest, InterruptedRenderRemovesItsTemporaryFile) {
  // Long enough, at one frame per block, to be caught while it writes.
  WriteAudio(Path("long.wav"), MakeNoise(1, 48000, 48000 * 120, 0.5, 4));
  // The listing is taken again because long.wav was added after SetUp.
  before = FilesIn(folder);
  ToolProcess render(kRenderTool, {"--plugin", kGain, "--block", "1", Path("long.wav").string(), Path("out.wav").string()},
                     folder);
  // Polls every 5 ms, for up to 60 s, until a new file appears in the folder.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (FilesIn(folder) == before && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Exactly one new file, the temporary one, must be present before the signal is sent.
  ASSERT_EQ(FilesIn(folder).size(), before.size() + 1) << "no temporary file appeared";
  render.Signal(SIGINT);
  const ToolResult r = render.Wait();
  // 130 is 128 plus SIGINT's number, 2.
  EXPECT_EQ(r.exitCode, 130) << r.err;
  EXPECT_NE(r.err.find("interrupted; no output written"), std::string::npos) << r.err;
  // Neither the temporary file nor out.wav remains.
  EXPECT_EQ(FilesIn(folder), before);
}

}  // namespace
}  // namespace ulvaren::testing
