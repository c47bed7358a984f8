// The plug-in's preset operations against a presets folder of their own: save, list and load
// through the state chunk, the replace question over an idle tick, the message texts, and what a
// failed operation leaves behind. Boxes are answered by a scripted responder.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "src/platform/base64.h"
#include "src/plugin/state/state_chunk.h"
#include "tests/plugin/local_ulvaren.h"
#include "tests/plugin/state/chunk_bytes.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/private_data_folder.h"

namespace ulvaren_local {
namespace {

namespace fs = std::filesystem;
using iplug::igraphics::IGraphics;
using presets_test::ReadRaw;
using presets_test::WriteRaw;
using ulvaren::plugin::PluginStateFields;
using ulvaren::plugin::test::Bytes;
using ulvaren::plugin::test::BytesOf;
using ulvaren::plugin::test::ValueAt;
using ulvaren::plugin::test::WordAt;

struct Box {
  std::string text;
  std::string caption;
  iplug::EMsgBoxType type;
};

class UlvarenPresets : public LocalUlvaren {
 protected:
  // The per-user data folder points at a fresh folder for each test (with the update check's
  // "off" marker copied along); the presets live in <it>/Ulvaren/Presets.
  void SetUp() override {
    data = std::make_unique<ulvaren::testing::PrivateDataFolder>("plugin-presets");
    folder = data->PresetsFolder();
    Make();
  }
  void TearDown() override {
    Destroy();
    data.reset();
  }

  // Opens the headless editor and answers its boxes: OK boxes with OK, questions with `answer`.
  IGraphics* Open() {
    EXPECT_NE(plug->OpenWindow(nullptr), nullptr);
    Answer();
    return plug->GetUI();
  }
  void Answer() {
    plug->GetMessageBoxService().SetResponder([this](const iplug::MessageBoxRequest& r) {
      boxes.push_back({r.text, r.caption, r.type});
      return r.type == iplug::kMB_YESNO ? answer : iplug::kOK;
    });
  }

  // A preset file written without the plug-in, holding the given state bytes.
  void WritePreset(const std::string& fileName, const std::string& name, const Bytes& state) {
    fs::create_directories(folder);
    WriteRaw(folder / fileName, presets_test::PresetText(name, halvorsk::platform::EncodeBase64(state)));
  }
  // A state chunk as another instance wrote it: default values but Width, and the given fields.
  Bytes Chunk(double width, const std::string& name = "", bool modified = false, std::int32_t editorWidth = 0,
              std::int32_t editorHeight = 0) {
    PluginStateFields f;
    for (int i = 0; i < kNumParams; ++i) f.values[static_cast<std::size_t>(i)] = plug->GetParam(i)->GetDefault();
    f.values[kWidth] = width;
    f.presetName = name;
    f.modified = modified;
    f.editorWidth = editorWidth;
    f.editorHeight = editorHeight;
    f.accentColorIndex = 2;
    iplug::IByteChunk chunk;
    EXPECT_TRUE(ulvaren::plugin::WriteStateChunk(f, chunk));
    return BytesOf(chunk);
  }
  std::vector<double> Values() {
    std::vector<double> values;
    for (int i = 0; i < kNumParams; ++i) values.push_back(Plain(i));
    return values;
  }
  bool ModifiedAfterTick() {
    Tick();
    return plug->IsCurrentPresetModified();
  }
  // The edits the host was sent: one begin for every parameter, then every value, then the ends.
  void ExpectHostToldEveryValue() {
    std::vector<HandlerCall> edits;
    for (const HandlerCall& call : handler.Calls()) {
      if (call.kind != HandlerCall::kRestart && call.kind != HandlerCall::kSetDirty) edits.push_back(call);
    }
    ASSERT_EQ(edits.size(), 3u * kNumParams);
    for (int i = 0; i < kNumParams; ++i) {
      EXPECT_EQ(edits[i].kind, HandlerCall::kBeginEdit);
      EXPECT_EQ(edits[i].id, static_cast<ParamID>(i));
      EXPECT_EQ(edits[kNumParams + i].kind, HandlerCall::kPerformEdit);
      EXPECT_EQ(edits[kNumParams + i].id, static_cast<ParamID>(i));
      EXPECT_DOUBLE_EQ(edits[kNumParams + i].value, plug->GetParam(i)->GetNormalized()) << i;
      EXPECT_EQ(edits[2 * kNumParams + i].kind, HandlerCall::kEndEdit);
      EXPECT_EQ(edits[2 * kNumParams + i].id, static_cast<ParamID>(i));
    }
  }
  // A non-empty folder where the write puts its temporary: that file cannot be written.
  void BlockWriting(const std::string& fileName) {
    fs::create_directories(folder / (fileName + ".partial") / "inside");
  }

  std::unique_ptr<ulvaren::testing::PrivateDataFolder> data;
  fs::path folder;
  std::vector<Box> boxes;
  iplug::EMsgBoxResult answer = iplug::kNO;
};

TEST_F(UlvarenPresets, SavedPresetIsThreeLinesAndLoadsIntoAFreshInstance) {
  SetPlain(kWidth, -40.0);
  SetPlain(kSmootherDepth, 25.0);
  SetPlain(kLimiterCeiling, -3.0);
  SetPlain(kLimiterLink, 1.0);
  plug->SavePresetAs("Warm");
  ASSERT_EQ(plug->ListPresetNames(), std::vector<std::string>{"Warm"});

  const std::string text = ReadRaw(folder / "Warm.ulpreset");
  const std::string start = "Ulvaren preset 1\nname=Warm\nstate=";
  ASSERT_EQ(text.substr(0, start.size()), start);
  ASSERT_EQ(text.back(), '\n');
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  Bytes state;
  ASSERT_TRUE(halvorsk::platform::DecodeBase64(text.substr(start.size(), text.size() - start.size() - 1), state));
  ASSERT_EQ(state.size(), 400u);  // 396 + the 4 bytes of the name
  EXPECT_EQ(WordAt(state, 20), 4);
  EXPECT_EQ(std::string(state.begin() + 24, state.begin() + 28), "Warm");
  EXPECT_EQ(WordAt(state, 28), 0);  // not modified
  EXPECT_EQ(ValueAt(state, 36 + 8 * kWidth), -40.0);
  EXPECT_EQ(plug->GetCurrentPresetName(), "Warm");

  const std::vector<double> saved = Values();
  Make();
  handler.Clear();
  plug->LoadPresetByName("Warm");
  EXPECT_EQ(Values(), saved);
  EXPECT_EQ(plug->GetCurrentPresetName(), "Warm");
  EXPECT_FALSE(ModifiedAfterTick());
  ExpectHostToldEveryValue();
}

TEST_F(UlvarenPresets, LoadNamesThePresetAfterItsFileAndClearsTheStoredMark) {
  WritePreset("Outer.ulpreset", "Outer", Chunk(30.0, "Inner", true));
  plug->LoadPresetByName("Outer");
  EXPECT_EQ(Plain(kWidth), 30.0);
  EXPECT_EQ(plug->GetAccentColorIndex(), 2);
  EXPECT_EQ(plug->GetCurrentPresetName(), "Outer");
  EXPECT_FALSE(plug->IsCurrentPresetModified());
  EXPECT_FALSE(ModifiedAfterTick());
  SetPlain(kWidth, 31.0);
  EXPECT_TRUE(ModifiedAfterTick());
}

TEST_F(UlvarenPresets, LoadRestoresTheStoredWindowScale) {
  struct Case {
    bool open;
    float startScale;
    std::int32_t width, height;  // as the chunk stores them
    float scale;                 // the window's afterwards
  };
  constexpr Case kCases[] = {
      {true, 1.0f, 1320, 942, 1.5f},
      {true, 1.25f, 660, 471, 0.75f},
      {true, 1.25f, 0, 0, 1.25f},      // no size stored: the window stays
      {true, 1.0f, 885, 632, 1.0f},    // within 0.01 of the window's scale
      {false, 1.0f, 1320, 942, 1.5f},  // closed: the next opening uses it
      {false, 1.0f, 1320, 0, 1.5f},    // only the width counts
      {false, 1.0f, 2000000000, 0, 2.0f},
  };
  for (const auto& c : kCases) {
    Make();
    WritePreset("Sized.ulpreset", "Sized", Chunk(0.0, "", false, c.width, c.height));
    plug->SetEditorSize(static_cast<int>(880 * c.startScale), static_cast<int>(628 * c.startScale));
    if (c.open) {
      Open()->Resize(880, 628, c.startScale, false);
    }
    plug->LoadPresetByName("Sized");
    if (c.open) {
      EXPECT_FLOAT_EQ(plug->GetUI()->GetDrawScale(), c.scale) << c.width;
      plug->CloseWindow();
    }
    EXPECT_EQ(plug->GetEditorWidth(), static_cast<int>(std::lround(880 * c.scale))) << c.width;
    EXPECT_EQ(plug->GetEditorHeight(), static_cast<int>(std::lround(628 * c.scale))) << c.width;
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(UlvarenPresets, ReplaceIsAskedAtTheNextTickAndOnlyYesReplaces) {
  for (const iplug::EMsgBoxResult reply : {iplug::kNO, iplug::kYES}) {
    Make();
    fs::remove_all(folder);
    Open();
    boxes.clear();
    answer = reply;
    SetPlain(kWidth, 10.0);
    const double widthA = Plain(kWidth);
    plug->SavePresetAs("A");
    SetPlain(kWidth, 20.0);
    plug->SavePresetAs("B");
    const std::string before = ReadRaw(folder / "A.ulpreset");
    SetPlain(kWidth, 30.0);
    const double widthNow = Plain(kWidth);

    plug->SavePresetAs("A");
    EXPECT_TRUE(boxes.empty());  // not inside the bar's event handling
    EXPECT_EQ(ReadRaw(folder / "A.ulpreset"), before);
    Tick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "A preset named \"A\" already exists. Replace it?");
    EXPECT_EQ(boxes[0].caption, "Save preset");
    EXPECT_EQ(boxes[0].type, iplug::kMB_YESNO);
    Tick();
    EXPECT_EQ(boxes.size(), 1u);  // asked once

    const bool replaced = reply == iplug::kYES;
    EXPECT_EQ(plug->GetCurrentPresetName(), replaced ? "A" : "B");
    EXPECT_EQ(ReadRaw(folder / "A.ulpreset") == before, !replaced);
    EXPECT_EQ(plug->ListPresetNames(), (std::vector<std::string>{"A", "B"}));
    SetPlain(kWidth, 0.0);
    plug->LoadPresetByName("A");
    EXPECT_EQ(Plain(kWidth), replaced ? widthNow : widthA);
  }
}

TEST_F(UlvarenPresets, HostMayCloseTheEditorWhileTheQuestionIsOpen) {
  Open();
  plug->SavePresetAs("A");
  plug->SavePresetAs("B");
  plug->GetMessageBoxService().SetResponder([this](const iplug::MessageBoxRequest&) {
    plug->CloseWindow();  // the host's events run inside the modal box
    return iplug::kYES;
  });
  plug->SavePresetAs("A");
  Tick();  // the rest of the tick runs without the editor
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_EQ(plug->GetCurrentPresetName(), "A");
}

// A host may stop processing on its audio thread while the idle tick shows the replace question:
// the audio thread must not wait for the box. The responder answers only once setProcessing has
// returned (or after 5 s, which shows as the failure of a wait).
TEST_F(UlvarenPresets, StoppingProcessingReturnsWhileTheReplaceQuestionIsOpen) {
  Start();
  Open();
  plug->SavePresetAs("A");
  plug->SavePresetAs("B");
  bool returnedWhileOpen = false;
  std::thread audio;
  plug->GetMessageBoxService().SetResponder([&](const iplug::MessageBoxRequest&) {
    std::promise<void> stopped;
    std::future<void> returned = stopped.get_future();
    audio = std::thread([&, done = std::move(stopped)]() mutable {
      plug->setProcessing(false);
      done.set_value();
    });
    returnedWhileOpen = returned.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    return iplug::kYES;
  });
  plug->SavePresetAs("A");
  Tick();
  if (audio.joinable()) audio.join();
  EXPECT_TRUE(returnedWhileOpen);
  EXPECT_EQ(plug->GetCurrentPresetName(), "A");
}

TEST_F(UlvarenPresets, SaveAsNeverAsksForTheCurrentNameOrAFileNameCollision) {
  Open();
  plug->SavePresetAs("Warm");
  SetPlain(kWidth, 50.0);
  plug->SavePresetAs("Warm");  // written at once, no question
  plug->SavePresetAs("a-b");
  plug->SavePresetAs("a/b");
  plug->SavePresetAs("   ");
  plug->SavePreset(" \t", false);
  Tick();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(plug->ListPresetNames(), (std::vector<std::string>{"Warm", "a-b", "a/b"}));
  EXPECT_TRUE(fs::exists(folder / "a-b-1.ulpreset"));
  EXPECT_EQ(plug->GetCurrentPresetName(), "a/b");
  SetPlain(kWidth, 0.0);
  plug->LoadPresetByName("Warm");
  EXPECT_EQ(Plain(kWidth), 50.0);
}

TEST_F(UlvarenPresets, EachFailureShowsItsMessageAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string text;  // "<folder>" stands for the presets folder
    const char* caption;
  };
  const auto listedThenRemoved = [this] {
    WritePreset("Gone.ulpreset", "Gone", Chunk(70.0));
    std::vector<PresetEntry> entries = plug->ListPresets();
    EXPECT_EQ(entries.size(), 2u);
    fs::remove(folder / "Gone.ulpreset");
    return entries.front();  // "Gone" before "Warm"
  };
  const Case kCases[] = {
      {"file gone since the listing", [&] { plug->LoadPreset(listedThenRemoved()); },
       "Could not load the preset: not an Ulvaren preset: Gone.ulpreset", "Load preset"},
      {"foreign state",
       [this] {
         WritePreset("Foreign.ulpreset", "Foreign", presets_test::Bytes("XXXX and more"));
         plug->LoadPresetByName("Foreign");
       },
       "Could not load the preset: it does not hold an Ulvaren state.", "Load preset"},
      {"state of three bytes",
       [this] {
         WritePreset("Short.ulpreset", "Short", presets_test::Bytes("1SL"));
         plug->LoadPresetByName("Short");
       },
       "Could not load the preset: it does not hold an Ulvaren state.", "Load preset"},
      {"state cut inside its values",
       [this] {
         Bytes cut = Chunk(70.0, "Cut");
         cut.resize(200);
         WritePreset("Cut.ulpreset", "Cut", cut);
         plug->LoadPresetByName("Cut");
       },
       "Could not load the preset: its state is damaged.", "Load preset"},
      {"folder not writable",
       [this] {
         BlockWriting("New.ulpreset");
         plug->SavePresetAs("New");
       },
       "Could not save the preset: could not write <folder>/New.ulpreset", "Save preset"},
      {"save as a name that is not UTF-8", [this] { plug->SavePresetAs("bad\xFF"); },
       "Could not save the preset: the preset name is not valid UTF-8", "Save preset"},
      {"save of a name that is not UTF-8", [this] { plug->SavePreset("bad\xC3", false); },
       "Could not save the preset: the preset name is not valid UTF-8", "Save preset"},
      {"delete of a file gone since the listing", [&] { plug->DeletePreset(listedThenRemoved()); },
       "Could not delete the preset: could not delete Gone.ulpreset", "Delete preset"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Make();
    fs::remove_all(folder);
    Open();
    SetPlain(kWidth, 12.0);
    plug->SavePresetAs("Warm");
    boxes.clear();
    const std::vector<double> before = Values();

    c.act();
    ASSERT_EQ(boxes.size(), 1u);
    std::string expected = c.text;
    if (const std::size_t at = expected.find("<folder>"); at != std::string::npos)
      expected.replace(at, 8, folder.string());
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].type, iplug::kMB_OK);
    EXPECT_EQ(Values(), before);
    EXPECT_EQ(plug->GetCurrentPresetName(), "Warm");
    EXPECT_EQ(plug->GetAccentColorIndex(), 5);
    EXPECT_FALSE(ModifiedAfterTick());
  }
}

// A refused state changes nothing, so nothing reaches the host: no dirty project, no undo step,
// no automation written.
TEST_F(UlvarenPresets, ARefusedStateSendsNothingToTheHost) {
  SetPlain(kWidth, 12.0);
  const std::vector<double> before = Values();
  Bytes cut = Chunk(70.0, "Cut");
  cut.resize(380);  // the last values missing
  WritePreset("Cut.ulpreset", "Cut", cut);
  handler.Clear();
  plug->LoadPresetByName("Cut");
  EXPECT_EQ(Values(), before);
  EXPECT_TRUE(handler.Calls().empty()) << handler.Calls().size() << " calls";
}

// The name goes into the file twice (its line and the state inside), so a name of 28 KB makes a
// file the reader refuses: the save is refused with its reason and writes nothing.
TEST_F(UlvarenPresets, ASaveTooLargeToReadBackIsRefusedBeforeAnythingIsWritten) {
  Open();
  const std::string huge(28000, 'w');
  plug->SavePresetAs(huge);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Could not save the preset: the name is too long: the preset file would be larger than 65536 bytes");
  EXPECT_EQ(boxes[0].caption, "Save preset");
  EXPECT_FALSE(fs::exists(folder) && !fs::is_empty(folder));
  EXPECT_EQ(plug->GetCurrentPresetName(), "");
}

TEST_F(UlvarenPresets, FailedSaveKeepsTheNameAndTheModifiedMark) {
  struct Case {
    bool modifiedBefore;
    bool throwing;  // the name cannot become a file name, found only while writing
  };
  constexpr Case kCases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "modified " << c.modifiedBefore << ", throwing " << c.throwing);
    Make();
    fs::remove_all(folder);
    Open();
    boxes.clear();
    plug->SavePresetAs("Warm");
    const std::string warmFile = ReadRaw(folder / "Warm.ulpreset");
    EXPECT_FALSE(ModifiedAfterTick());
    if (c.modifiedBefore) {
      SetPlain(kWidth, 44.0);
      EXPECT_TRUE(ModifiedAfterTick());
    }
    if (c.throwing) {
      plug->SavePreset("Other\xFF", false);
    } else {
      BlockWriting("Other.ulpreset");
      plug->SavePreset("Other", false);
    }
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(plug->GetCurrentPresetName(), "Warm");
    EXPECT_EQ(ModifiedAfterTick(), c.modifiedBefore);
    EXPECT_EQ(ReadRaw(folder / "Warm.ulpreset"), warmFile);
    EXPECT_EQ(plug->ListPresetNames(), std::vector<std::string>{"Warm"});
    // The mark still follows edits against the snapshot taken again.
    SetPlain(kWidth, 45.0);
    EXPECT_TRUE(ModifiedAfterTick());
  }
}

TEST_F(UlvarenPresets, DeletingTheCurrentPresetKeepsItsNameAndMark) {
  Open();
  plug->SavePresetAs("Warm");
  EXPECT_FALSE(ModifiedAfterTick());  // the snapshot is taken at the tick after the save
  SetPlain(kWidth, 44.0);
  EXPECT_TRUE(ModifiedAfterTick());
  plug->DeletePresetByName("Warm");
  EXPECT_FALSE(fs::exists(folder / "Warm.ulpreset"));
  EXPECT_TRUE(plug->ListPresetNames().empty());
  EXPECT_EQ(plug->GetCurrentPresetName(), "Warm");
  EXPECT_TRUE(ModifiedAfterTick());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UlvarenPresets, LoadAndDeleteByOneNameReachTheSameFile) {
  WritePreset("one.ulpreset", "Dup", Chunk(10.0));
  WritePreset("two.ulpreset", "Dup", Chunk(20.0));
  Open();
  plug->LoadPresetByName("Dup");
  const double loaded = Plain(kWidth);
  plug->DeletePresetByName("Dup");
  ASSERT_EQ(plug->ListPresets().size(), 1u);
  plug->LoadPresetByName("Dup");
  EXPECT_NE(Plain(kWidth), loaded);  // the other file is what is left

  plug->LoadPresetByName("Nobody");
  plug->DeletePresetByName("Nobody");
  EXPECT_EQ(plug->ListPresets().size(), 1u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UlvarenPresets, NothingIsShownAndNoReplaceHappensWithTheEditorClosed) {
  Answer();  // a responder that would answer Yes, were anything shown
  answer = iplug::kYES;
  SetPlain(kWidth, 10.0);
  plug->SavePresetAs("A");
  SetPlain(kWidth, 20.0);
  plug->SavePresetAs("B");
  const std::string before = ReadRaw(folder / "A.ulpreset");

  plug->SavePresetAs("A");
  Tick();
  EXPECT_EQ(ReadRaw(folder / "A.ulpreset"), before);
  EXPECT_EQ(plug->GetCurrentPresetName(), "B");

  WritePreset("Foreign.ulpreset", "Foreign", presets_test::Bytes("XXXX"));
  plug->LoadPresetByName("Foreign");
  plug->SavePresetAs("bad\xFF");
  BlockWriting("New.ulpreset");
  plug->SavePresetAs("New");
  PresetEntry gone;
  gone.path = folder / "Gone.ulpreset";
  plug->DeletePreset(gone);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(plug->GetCurrentPresetName(), "B");
}

}  // namespace
}  // namespace ulvaren_local
