#include <gtest/gtest.h>

#include <set>

#include "engine/platform/device_services.h"
#include "scenes/story/commands/host_commands.h"
#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using manager::testing::Probe;

class CommandTableTest : public manager::testing::StoryFixture {};

TEST_F(CommandTableTest, TableHoldsEveryClassInRegistrationOrderWithItsAliases) {
  const std::vector<std::string> order = {
      "Import", "AnimateSprite", "Blackout", "Battle", "DisableMouseCursor", "DisableWindow", "DrawSprite",
      "EnableMouseCursor", "EnableWindow", "FadeFilm", "FloatBustshot", "InitializeSelectedItem",
      "RegisterKanaTemporarily", "RegisterRouteInfo", "UsingEnglishName", "ScrollSpriteContinuously",
      "StartMovementOfBSByRouteInfo", "StopMovement", "StopBustshotFloating", "SuspendBGM", "WhiteoutBySA",
      "FadeSprite", "PreloadBitmap", "HideCharacterName", "ShowCharacterName", "SetMessageMode", "Bgm", "Bustshot",
      "CallScript", "CancelSkipping", "Else", "EndIf", "Execute", "Film", "Gflg", "Gwrk", "If", "Jump", "Lflg",
      "Lwrk", "Message", "Movie", "Pause", "Quake", "QuakeEx", "Scene", "BG", "SE", "Title", "Select", "StreamSE",
      "Voice", "Wait", "Flash", "EnableInput", "DisableInput", "EndReplay", "PlanToPlayVoice", "Zoom", "Telop",
      "AutoClickWait", "SetTextCharWaitTime", "SetTextWaitTime", "SetVoiceAfterWaitTime", "SetTextSpeed",
      "SetVoiceLinkRatio", "SetTutorialMask", "SetBGMVolume", "SetVoiceVolume", "ChangeFieldCamera", "SkipDialog"};
  std::vector<std::string> names;
  for (const auto& c : CommandClasses()) names.push_back(c.name);
  EXPECT_EQ(names, order);

  TestCommandClasses().clear();
  Create();
  // Four of the 71 classes have two keywords, which makes 67 + 8 = 75 keywords.
  EXPECT_EQ(manager->Methods().ClassCount(), 71u);
  EXPECT_EQ(manager->Methods().KeywordCount(), 75u);
  const auto& m = manager->Methods();
  for (auto [a, b] : std::vector<std::pair<const char*, const char*>>{{"bustshot", "sprite"},
                                                                      {"@DisableWindow", "@DisableWindowEx"},
                                                                      {"@DrawSprite", "@DrawSpriteEx"},
                                                                      {"@EnableWindow", "@EnableWindowEx"}}) {
    ASSERT_NE(m.Find(a), nullptr) << a;
    // Equal pointers show that both spellings share one handler object, not two of the same class.
    EXPECT_EQ(m.Find(a), m.Find(b)) << a;
  }
  for (const char* keyword : {"replay", "clear", "sight", "callex", "return"}) EXPECT_EQ(m.Find(keyword), nullptr);
  std::set<ICommand*> distinct;
  for (const auto& c : CommandClasses()) {
    // message is let through by name, so it need not count as a keyword for the parser.
    for (const auto& k : c.keywords) EXPECT_TRUE(ScriptParser::IsKeyword(k) || k == "message") << k;
    distinct.insert(m.Find(c.keywords.front()));
  }
  // 71 different pointers mean that no two classes share a handler.
  EXPECT_EQ(distinct.size(), 71u);
}

TEST_F(CommandTableTest, KeywordsWithoutHandlerAreReportedAndTheStoryGoesOn) {
  AddScript("s", "clear\nsight\ncallex\nbgm after\n");
  Play("s");
  for (const char* k : {"clear", "sight", "callex"}) {
    EXPECT_TRUE(CrashLogHas(std::string(k) + "は定義されていないコマンドです！！！！")) << k;
  }
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

TEST_F(CommandTableTest, SettingCommandsStoreTheirValues) {
  AddScript("s",
            "@SetTextSpeed 60\n@SetTextWaitTime 100 200 300 400 500\n@SetTextCharWaitTime 50\n"
            "@SetVoiceAfterWaitTime 300\n@SetVoiceLinkRatio 0.5\n@SetBGMVolume 10 20 30\n"
            "@SetVoiceVolume 0 20 40 60 80 100\nautoclickwait 1500\ntitle Dawn Prologue Main\n"
            "@UsingEnglishName 太郎 Taro\n@UsingEnglishName 太郎 Tarou\n@HideCharacterName\nbgm after\n");
  Play("s");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  // Times are written in milliseconds and stored in seconds, so 60 becomes 0.06; the four entries
  // not written are 0.
  EXPECT_EQ(manager->SetTextSpeed, (std::vector<float>{0.06f, 0, 0, 0, 0}));
  EXPECT_EQ(manager->TextWaitTimeList, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
  EXPECT_EQ(manager->TextCharWaitTime, 0.05f);
  EXPECT_EQ(manager->WaitTimeAffterVoice, 0.3f);
  EXPECT_EQ(manager->VoiceLinkRatio, 0.5f);  // used as written, no unit conversion
  // Volumes are percentages, 10 becoming 0.1, and the three missing ones are 0.
  EXPECT_EQ(manager->BGMVolumes, (std::vector<float>{0.1f, 0.2f, 0.3f, 0, 0, 0}));
  EXPECT_EQ(manager->VoiceVolumes, (std::vector<float>{0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
  EXPECT_EQ(manager->AutoClickWait, 1.5f);
  EXPECT_EQ(*manager->CurrentScenario, (manager::Scenario{"s", "Dawn", "Prologue", "Main"}));
  // The name is registered twice and the later spelling wins.
  EXPECT_EQ(manager->EnglishNameDictionary.at("太郎"), "Tarou");
  EXPECT_TRUE(manager->IsHideDefaltCharacterName);
}

TEST_F(CommandTableTest, ValueThatDoesNotConvertIsReportedAndTheDefaultApplies) {
  AddScript("s", "@SetTextCharWaitTime abc\n@SetVoiceLinkRatio x\nbgm after\n");
  Play("s");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  // The defaults differ by command: text that fails to convert gives 0 here and 0.7 for the ratio.
  EXPECT_EQ(manager->TextCharWaitTime, 0.0f);
  EXPECT_EQ(manager->VoiceLinkRatio, 0.7f);
  EXPECT_TRUE(CrashLogHas("abc"));
}

TEST_F(CommandTableTest, WindowCommandsFadeOverTheirSpeedOrTheDefault) {
  struct Case {
    std::string line;
    std::string call;
  };
  int names = 0;
  for (const Case& c : std::vector<Case>{{"@EnableWindow 300", "window.Show(0.3, true, true)"},
                                         {"@EnableWindowEx", "window.Show(0.5, true, true)"},
                                         {"@DisableWindow 100", "window.Hide(false, 0.1)"},
                                         {"@DisableWindowEx", "window.Hide(false, 0.2)"}}) {
    rec.ClearCalls();
    Probe::Log().clear();
    // The counter rises with each pass, so a script added here does not take the name of an
    // earlier one.
    const std::string script = "w" + std::to_string(Probe::Log().size() + rec.calls.size() + names++);
    AddScript(script, c.line + "\nbgm after\n");
    Play(script);
    EXPECT_TRUE(rec.Called(c.call)) << c.line;
    EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"}) << c.line;
    // Tears down the story so that the next pass does not play on top of it.
    engine::Object::DestroyImmediate(root);
    root = nullptr;
  }
}

TEST_F(CommandTableTest, WindowFadeWaitsForTheWindow) {
  AddScript("s", "bgm first hold\n@EnableWindow\nbgm after\n");
  Play("s");
  // Switched off only after the story has reached the hold, so that the fade of @EnableWindow is
  // the one left pending.
  rec.completeAtOnce = false;
  Probe::Held()();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm first hold"});
  ASSERT_FALSE(rec.pending.empty());
  EXPECT_EQ(rec.pending.back().call, "window.Show(0.5, true, true)");
  rec.FireAll();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm first hold", "bgm after"}));
}

TEST_F(CommandTableTest, RubyReadingGoesToTheCurrentMessageController) {
  // The last argument is optional; without it 0 is passed on.
  AddScript("s", "@RegisterKanaTemporarily 明日 あした 2\n@RegisterKanaTemporarily 今日 きょう\nbgm after\n");
  Play("s");
  EXPECT_EQ(rec.CallsStartingWith("message.RegisterRubyPair"),
            (std::vector<std::string>{"message.RegisterRubyPair(明日, あした, 2)",
                                      "message.RegisterRubyPair(今日, きょう, 0)"}));
}

TEST_F(CommandTableTest, InputAndPointerSwitches) {
  // The hold between the two pairs stops the story while input and pointer are off; otherwise the
  // script would switch them on again before the checks.
  AddScript("s", "disableinput\n@DisableMouseCursor\nbgm mid hold\nenableinput\n@EnableMouseCursor\nbgm end\n");
  Play("s");
  EXPECT_FALSE(clicks->Enabled());
  EXPECT_FALSE(engine::platform::Cursor::Visible());
  Probe::Held()();
  Frames(2);
  EXPECT_TRUE(clicks->Enabled());
  EXPECT_TRUE(engine::platform::Cursor::Visible());
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm mid hold", "bgm end"}));
}

TEST_F(CommandTableTest, CancelSkippingEndsUserSkipButNotASilentRun) {
  // The second hold keeps the story from running to its end, so the -1 comes from the command.
  AddScript("s", "bgm hold\ncancelskipping\nbgm end hold\n");
  Play("s");
  manager->Skip = 4;
  Probe::Held()();
  Frames(3);
  EXPECT_EQ(manager->Skip, -1);
}

TEST_F(CommandTableTest, HostCommandsGoToTheExternalHandlerOrCompleteAtOnce) {
  AddScript("s", "ChangeFieldCamera Enemy\nSkipDialog\nbgm after\n");
  // With no external handler set, neither host command holds the story.
  Play("s");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  engine::Object::DestroyImmediate(root);
  root = nullptr;
  Probe::Log().clear();

  std::vector<std::string> handed;
  std::function<void()> held;
  // Keeps the continuation instead of running it, which leaves the story stopped at the command
  // until `held` is called.
  core::AdvStartFields::Get().OnExternalCommand = [&](const ScriptCommand& c, std::function<void()> next) {
    handed.push_back(c.action + ":" + c.Get<std::string>("TARGET", ""));
    held = std::move(next);
  };
  Play("s");
  EXPECT_EQ(handed, std::vector<std::string>{"ChangeFieldCamera:Enemy"});
  EXPECT_TRUE(Probe::Log().empty());
  held();
  Frames(2);
  // The first continuation leads to SkipDialog, which is handed over in turn; the marker is
  // reached only after the second.
  EXPECT_EQ(handed.size(), 2u);
  held();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

}  // namespace
}  // namespace adv::commands
