/*
 * Checks the battleark growth effect by opening it with a prepared old record, grade and mode. One
 * test goes through the modes and grades and compares names, spec node and frame; the other
 * follows the timeline from the old record through the reveal back to the build up screen. Both go
 * through Open, which also changes the held battleark, so a later Open in the same test starts
 * from the changed one.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_dump.h"
#include "screens/shipyard/build_up_effect_scene.h"
#include "screens/shipyard/shipyard_test_support.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::shipyard {
namespace {

using buildupeffect::BuildUpEffectScene;
using testing::ShipyardScreenTest;
using Grade = BuildUpEffectScene::Grade;

// The effect opened from a stand-in growth screen with an old record of battleark 22 (held at
// level 1 with 0 of 120).
class BuildUpEffectTest : public ShipyardScreenTest {
 public:
  // The old record is copied before the held one is raised to level 2, otherwise both would show
  // the new level. An id other than 22 gives an old record whose battleark is not held.
  BuildUpEffectScene* Open(const std::string& mode, Grade grade, int64_t id = 22) {
    Arrive("BuildUp", "", Seen());
    auto old = std::make_shared<training::UserBattleark>(*training::FindBattleark(22));
    old->SetId(id);
    old->SetExperimentPoint(0);
    old->SetNextExperimentPoint(100);
    auto held = training::FindBattleark(22);
    held->SetLevel(2);
    held->SetExperimentPoint(130);
    auto data = std::make_shared<core::SceneData>();
    data->Set("Mode", mode);
    data->Set("PrevBattleark", old);
    data->Set("Result", grade);
    Run(core::GameManager::NextScene("BuildUpEffect", data));
    Frames(1);
    return Screen<BuildUpEffectScene>("BuildUpEffect");
  }
};

TEST_F(BuildUpEffectTest, TheGradeIsReadInEveryModeAndTheFrameIsNotToldIt) {
  struct Case {
    const char* mode;
    Grade grade;
    const char* name;  // null: none
    const char* english;
  };
  // The grade picks the name in BuildUp; Evolution has its own text even with Excelent, and Skill
  // and PowerUp have none.
  for (const Case& c : {Case{"BuildUp", Grade::Normal, "強化成功", "SUCCESS"},
                        Case{"BuildUp", Grade::Great, "強化大成功", "SUPER SUCCESS"},
                        Case{"BuildUp", Grade::Excelent, "強化極大成功", "ULTRA SUCCESS"},
                        Case{"BuildUp", Grade::Unknown, "強化謎成功", "UNKNOWN SUCECESS"},
                        Case{"Evolution", Grade::Excelent, "進化完了", "EVOLUTION COMPLETED"},
                        Case{"Skill", Grade::Great, nullptr, nullptr}, Case{"PowerUp", Grade::Great, nullptr, nullptr}}) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(static_cast<int>(c.grade)));
    auto* effect = Open(c.mode, c.grade);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(HeaderShown());
    EXPECT_EQ(effect->Result(), c.grade);
    EXPECT_EQ(effect->GetResultTypeName(), c.name ? std::optional<std::string>(c.name) : std::nullopt);
    EXPECT_EQ(effect->GetResultTypeEnglishName(), c.english ? std::optional<std::string>(c.english) : std::nullopt);
    EXPECT_EQ(effect->Spec->ActiveSelf(), std::string(c.mode) == "BuildUp");
    auto type = programmable_timeline::core::extensions::PlayableDirectorExtensions::Get(effect->BuildUpFrame.Get(),
                                                                                          "ResultType");
    // Stays 0 for each grade in the table, though Result() returns the grade itself.
    EXPECT_EQ(std::get<int32_t>(type), 0);
  }
}

TEST_F(BuildUpEffectTest, TheRevealShowsTheNewBattlearkAndTheEndGoesBack) {
  auto* effect = Open("BuildUp", Grade::Great);
  // Both lambdas find their node anew at each call, so they serve before and after the reveal.
  auto shown = [] { return engine::ui::DumpContent(*NodeAt("BuildUpEffect", "BuildUpEffect/Result")); };
  auto level = [] { return engine::ui::DumpContent(*NodeAt("BuildUpEffect", "BuildUpEffect/Battleark/Level")); };
  EXPECT_EQ(shown(), (std::vector<std::string>{"BuildUpEffect/Result/Name: text \"強化大成功\", color #7AEDFCFF",
                                               "BuildUpEffect/Result/EnglishName: text \"SUPER SUCCESS\", color #7AEDFCFF"}));
  EXPECT_EQ(level(), (std::vector<std::string>{"BuildUpEffect/Battleark/Level: text \"LV.1\""}));
  EXPECT_EQ(effect->CurrentBattleark()->Level(), 1);
  EXPECT_TRUE(effect->IsLevelUp());  // 0 to 130 of a level ending at 100
  // The bar stops at the old level's end, 100, not at the new total of 130.
  EXPECT_EQ(effect->ProgressBarAnimationChanger->NextValue, 100);
  // The test does not call the reveal here; it runs frames until the effect itself has switched
  // records.
  Until([&] { return effect->CurrentBattleark()->Level() == 2; });
  EXPECT_EQ(effect->GetResultColor(), (engine::Color{1, 1, 1, 1}));
  // One more frame lets the bound texts take the new level and the white colour, which the dump
  // leaves out.
  Frames(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"BuildUpEffect/Result/Name: text \"強化大成功\"", "BuildUpEffect/Result/EnglishName: text \"SUPER SUCCESS\""}));
  EXPECT_EQ(level(), (std::vector<std::string>{"BuildUpEffect/Battleark/Level: text \"LV.2\""}));
  Until([] { return Current() == "BuildUp"; });
  EXPECT_EQ(Current(), "BuildUp");

  // Battleark 99 is not held, so experience runs from 0 to 0 and there is no level up.
  auto* gone = Open("BuildUp", Grade::Normal, 99);
  EXPECT_FALSE(gone->NewBattleark);
  EXPECT_FALSE(gone->IsLevelUp());
  // Even when revealed, the old record stays current because there is no new one.
  gone->BattlearkBuildUp();
  EXPECT_EQ(gone->CurrentBattleark()->Id(), 99);
}

}  // namespace
}  // namespace kavro::scenes::shipyard
