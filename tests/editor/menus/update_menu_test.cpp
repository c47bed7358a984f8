#include "src/editor/menus/update_menu.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/updates/update_test_support.h"

namespace halvorsk::updates {
namespace {

using Menu = iplug::igraphics::IPopupMenu;

std::shared_ptr<UpdateCheck> MakeCheck(const std::filesystem::path& folder) {
  UpdateCheck::Options options;
  options.productKey = "ulvaren";
  options.version = "0.4.11";
  options.dataFolder = folder;
  options.feedUrl = "https://127.0.0.1:9/updates.json";
  options.clock = [] { return std::int64_t{1'000'000}; };
  options.httpGet = [](const std::string&) { return platform::HttpResult{}; };
  return std::make_shared<UpdateCheck>(std::move(options));
}

TEST(UpdateMenu, ItemsShowTheStateAndTheFirstTogglesIt) {
  testing::TemporaryFolder temporary;
  const auto folder = temporary.Root() / "Halvorsk" / "Shared";
  const auto check = MakeCheck(folder);
  int pillRefreshes = 0;
  const auto markPillDirty = [&] { ++pillRefreshes; };

  struct Step {
    int chosen;  // the item chosen before the menu is built again; -1: none
    bool checkedAfter;
    bool markerAfter;
    int refreshesAfter;
  };
  const Step kSteps[] = {
      {-1, true, false, 0},  // a fresh folder: the check is on
      {0, false, true, 1},   // "Check for updates" switches it off and writes the marker
      {1, false, true, 1},   // the separator does nothing
      {0, true, false, 2},   // and on again
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.chosen);
    if (step.chosen >= 0) OnUpdateItem(*check, step.chosen, markPillDirty);
    Menu menu;
    BuildUpdateItems(*check, menu);
    ASSERT_EQ(menu.NItems(), 2);
    EXPECT_STREQ(menu.GetItemText(0), "Check for updates");
    EXPECT_EQ(menu.GetItem(0)->GetChecked(), step.checkedAfter);
    EXPECT_EQ(menu.GetItem(0)->GetTag(), -1);
    EXPECT_TRUE(menu.GetItem(1)->GetIsSeparator());
    EXPECT_EQ(menu.GetItem(1)->GetTag(), -1);
    EXPECT_EQ(std::filesystem::exists(folder / "updates-off"), step.markerAfter);
    EXPECT_EQ(pillRefreshes, step.refreshesAfter);
  }
}

}  // namespace
}  // namespace halvorsk::updates
