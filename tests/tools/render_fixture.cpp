/*
 * Gives each render test a fresh, empty folder named Suite.Test, picks one value out of a tool's
 * printed summary, and turns decibels into a linear gain.
 */
#include "tests/tools/render_fixture.h"

#include <cmath>
#include <sstream>

#include "tests/support/test_environment.h"

namespace ulvaren::testing {

void RenderTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  folder = DataFolder() / (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
}

std::string SummaryValue(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    // A line matches only if it begins with exactly "key: ", and the first such line wins.
    if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
  }
  return {};
}

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace ulvaren::testing
