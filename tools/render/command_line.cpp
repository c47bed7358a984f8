/*
 * Turns the argument list into RenderOptions. An argument is a file name if it lacks a leading
 * dash, is a lone "-", or comes after "--". Options take their value after "=" or from the next
 * argument, and help ends parsing at once. Exactly two files must remain, the input first. Every
 * error goes through FailUsage.
 */
#include "tools/render/command_line.h"

#include <charconv>

#include "tools/tool_failure.h"

namespace ulvaren::tools {

namespace {

int ParseBlock(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text, so "12x", "" and " 512" all fail. A number too large
  // for int sets an error code, and the value must lie from 1 to kMaxBlockFrames.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxBlockFrames)
    FailUsage("--block takes a whole number of frames from 1 to " + std::to_string(kMaxBlockFrames) + ", not \"" +
              text + "\"");
  return value;
}

}  // namespace

std::string UsageText() {
  return "usage: ulvaren-render [--plugin PATH.vst3] [--set \"Parameter Name=value\" ...] [--block N] IN.wav OUT.wav\n"
         "\n"
         "Runs IN.wav (any format libsndfile reads, 1 or 2 channels) through the plug-in offline and\n"
         "writes OUT.wav as 32-bit float, as long as the input and aligned by the plug-in's latency.\n"
         "\n"
         "  --plugin PATH.vst3   the bundle (default: ~/.vst3/Ulvaren.vst3, else the one built here)\n"
         "  --set \"Name=value\"   a parameter by its exact name, as a plain value (0 or 1 for switches)\n"
         "  --block N            frames per process call, 1 to " +
         std::to_string(kMaxBlockFrames) + " (default " + std::to_string(kDefaultBlockFrames) +
         ")\n"
         "\n"
         "Exit status: 0 done, 1 bad input or a plug-in that fails, 2 a command line that cannot be\n"
         "followed (including an unknown parameter or a value it does not take).\n";
}

RenderOptions ParseCommandLine(const std::vector<std::string>& arguments) {
  RenderOptions options;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      files.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Returns before the file count is checked, so "--help" works without files and later
    // arguments go unparsed.
    if (a == "-h" || a == "--help") {
      options.help = true;
      return options;
    }
    // Both "--name value" and "--name=value".
    const auto equals = a.find('=');
    const std::string name = a.substr(0, equals);
    // With "=", the value is whatever follows it, even empty. Otherwise the lambda consumes the
    // next argument, advancing i so the loop skips it: ["--block", "256", "a", "b"] sets 256 and
    // leaves a and b as files.
    auto value = [&]() -> std::string {
      if (equals != std::string::npos) return a.substr(equals + 1);
      if (i + 1 == arguments.size()) FailUsage(name + " needs a value");
      return arguments[++i];
    };
    if (name == "--plugin") {
      options.plugin = value();
      // "--plugin=" or an empty next argument gives an empty path, which is refused.
      if (options.plugin->empty()) FailUsage("--plugin needs a path");
    } else if (name == "--set") {
      // Each --set is parsed at once and kept in order, repeats included.
      options.settings.push_back(ParseParameterSetting(value()));
    } else if (name == "--block") {
      options.blockFrames = ParseBlock(value());
    } else {
      // Reports the whole argument, including any "=value".
      FailUsage("unknown option " + a);
    }
  }
  if (files.size() != 2)
    FailUsage(files.size() < 2 ? "needs an input and an output file" : "takes one input and one output file");
  options.input = files[0];
  options.output = files[1];
  return options;
}

}  // namespace ulvaren::tools
