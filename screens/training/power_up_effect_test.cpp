/*
 * Checks the growth effect screen from opening to return, and the gauge arithmetic on its own.
 * EffectTest::Open arrives on a first screen with admiral 41 held, makes an older copy of that
 * record and opens the effect with the copy, a mode and a grade in the scene data. The tests then
 * compare the screen's members, timeline tracks and dumped nodes before and after the reveal.
 * Where they wait with Until, the running timeline itself brings the reveal or the return.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "screens/training/power_up_effect_scene.h"
#include "screens/training/training_room_test_support.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::training {
namespace {

using testing::TrainingRoomTest;
using trainingroom::powerupeffect::PowerUpEffectScene;
using Grade = PowerUpEffectScene::Grade;
using Changer = PowerUpEffectScene::Changer;

// The state after the power-up: level 2 with 250 experience, in a level from 100 to 300. Open
// derives the state before it from this record.
const char* kEffectAdmirals =
    "admirals { items { id: 41 admiral_id: 401 level: 2 experiment_point: 250 current_experiment_point: 100"
    " next_experiment_point: 300 skill_1_level: 2 } }";

// The effect screen opened from a stand-in growth screen with the old record of admiral 41.
class EffectTest : public TrainingRoomTest {
 public:
  // The defaults give an old record at level 1, halfway from 100 to 200. Any id other than 41
  // makes the screen's lookup find no new record, and an empty mode leaves the key out of the data
  // altogether.
  PowerUpEffectScene* Open(const std::string& mode, Grade grade, int32_t oldExperience = 150, int64_t id = 41) {
    Arrive("Evolution", kEffectAdmirals, Visited());
    // A copy, so that the setters below leave the held record at level 2 and the screen sees two
    // different states.
    auto old = std::make_shared<UserAdmiral>(*training::FindAdmiral(41));
    old->SetId(id);
    old->SetLevel(1);
    old->SetExperimentPoint(oldExperience);
    old->SetCurrentExperimentPoint(100);
    old->SetNextExperimentPoint(200);
    auto data = std::make_shared<core::SceneData>();
    if (!mode.empty()) data->Set("Mode", mode);
    data->Set("PrevAdmiral", old);
    data->Set("Result", grade);
    Run(core::GameManager::NextScene("PowerUpEffect", data));
    Frames(1);
    return Screen<PowerUpEffectScene>("PowerUpEffect");
  }
  // Looks by name among the root tracks alone. A missing track fails the test explicitly, because
  // the returned false would otherwise pass wherever an unmuted track is expected.
  static bool Muted(engine::timeline::Director* director, const std::string& group) {
    for (const auto& track : director->asset()->RootTracks())
      if (track->Name() == group) return track->Muted();
    ADD_FAILURE() << group;
    return false;
  }
};

TEST_F(EffectTest, TextsGradeTracksAndTheHighlightFollowTheModeAndGrade) {
  struct Case {
    const char* mode;
    // The grade put into the scene data, against the one the screen ends up with: PowerUp and
    // Evolution keep theirs, while the Skill, Awaken and BadgePowerUp rows fall back to Normal.
    Grade sent;
    Grade played;
    const char* name;
    const char* english;
    float y;  // 5: left in place
  };
  const Case cases[] = {
      {"PowerUp", Grade::Normal, Grade::Normal, "強化成功", "SUCCESS", -100},
      {"PowerUp", Grade::Great, Grade::Great, "強化大成功", "SUPER SUCCESS", -60},
      {"PowerUp", Grade::Excelent, Grade::Excelent, "強化極大成功", "ULTRA SUCCESS", -20},
      {"PowerUp", Grade::Unknown, Grade::Unknown, "強化謎成功", "UNKNOWN SUCECESS", 5},
      {"Evolution", Grade::Excelent, Grade::Excelent, "進化完了", "EVOLUTION COMPLETED", -20},
      {"Skill", Grade::Excelent, Grade::Normal, "スキル強化完了", "POWER UP COMPLETED", -100},
      {"Awaken", Grade::Great, Grade::Normal, "覚醒完了", "AWAKE COMPLETED", -100},
      {"BadgePowerUp", Grade::Unknown, Grade::Normal, "バッジ強化完了", "BADGE POWER UP COMPLETED", -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(static_cast<int>(c.sent)));
    auto* effect = Open(c.mode, c.sent);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(HeaderShown());
    EXPECT_EQ(effect->PowerUpResult(), c.played);
    EXPECT_EQ(effect->GetResultTypeName(), c.name);
    EXPECT_EQ(effect->GetResultTypeEnglishName(), c.english);
    EXPECT_EQ(effect->Spec->ActiveSelf(), std::string(c.mode) == "PowerUp");
    auto* frame = effect->BuildUpFrame.Get();
    EXPECT_EQ(Muted(effect->PlayableDirector(), "UltraSuccessBG"), c.played != Grade::Excelent);
    EXPECT_EQ(Muted(frame, "SuccessTimeDilationTrack"), c.played != Grade::Normal);
    // The reverse of the track above: the particles are muted for Normal and run for the other
    // grades, Unknown included. Unknown therefore has particles but none of the three progress
    // tracks.
    EXPECT_EQ(Muted(frame, "BGSuccessParticleTrack"), c.played == Grade::Normal);
    EXPECT_EQ(Muted(frame, "SuccessProgressTrack"), c.played != Grade::Normal);
    EXPECT_EQ(Muted(frame, "SuperSuccessProgressTrack"), c.played != Grade::Great);
    EXPECT_EQ(Muted(frame, "UltraSuccessProgressTrack"), c.played != Grade::Excelent);
    auto type = programmable_timeline::core::extensions::PlayableDirectorExtensions::Get(frame, "ResultType");
    // The frame's timeline also receives the played grade, as an integer under this name.
    EXPECT_EQ(std::get<int32_t>(type), static_cast<int32_t>(c.played));
    // The 5 is a marker and no position: the Unknown row expects the highlight still at 0.
    EXPECT_FLOAT_EQ(effect->SpecSelectBg->LocalPosition().y, c.y == 5 ? 0 : c.y);
  }
  // Without a mode: no texts, played as Normal.
  auto* none = Open("", Grade::Excelent);
  EXPECT_FALSE(none->GetResultTypeName());
  EXPECT_EQ(none->PowerUpResult(), Grade::Normal);
}

TEST_F(EffectTest, TheRevealSwitchesRecordAndColourAndTheTimelineGoesBackAtItsEnd) {
  auto* effect = Open("PowerUp", Grade::Excelent);
  const engine::Color neutral{0.48f, 0.93f, 0.99f, 1};
  EXPECT_EQ(effect->CurrentAdmiral()->Level(), 1);
  EXPECT_EQ(effect->GetResultColor(), neutral);
  Frames(2);
  EXPECT_TRUE(effect->BuildUpFrame->IsPlaying());  // the effect timeline starts the frame
  // 150 to 250 of a level from 100 to 200: a level-up, the gauge fills to its end.
  EXPECT_TRUE(effect->IsLevelUp());
  // The new experience is 250, but the gauge stops at the old level's end, 200.
  EXPECT_EQ(effect->ProgressBarAnimationChanger->NextValue, 200);
  // Nothing here calls AdmiralPowerUp; the level changes once the timeline has reached the reveal.
  Until([&] { return effect->CurrentAdmiral()->Level() == 2; });
  EXPECT_EQ(effect->GetResultColor(), (engine::Color{0.99216f, 1, 0.21176f, 1}));
  EXPECT_FLOAT_EQ(effect->ProgressBarAnimationChanger->Value, 1);
  Until([] { return Current() == "Evolution"; });
  EXPECT_EQ(Current(), "Evolution");

  // An admiral no longer held shows the old record and no level-up; the same experience too.
  auto* gone = Open("PowerUp", Grade::Great, 150, 99);
  // Id 99 matches no held admiral, so the experience after is taken from the old record: 150 to
  // 150, which gives no level-up and a gauge that stays where it is.
  EXPECT_FALSE(gone->NewAdmiral);
  EXPECT_FALSE(gone->IsLevelUp());
  EXPECT_EQ(gone->ProgressBarAnimationChanger->NextValue, 150);
  // Revealed by hand, to show that the colour changes to the grade's while the record stays the
  // old one.
  gone->AdmiralPowerUp();
  EXPECT_EQ(gone->CurrentAdmiral()->Id(), 99);
  EXPECT_EQ(gone->GetResultColor(), (engine::Color{1, 1, 1, 1}));
}

TEST_F(EffectTest, TheResultShowsItsTextsInTheRevealsColourTheAdmiralAndItsGauge) {
  // Capturing starts before the screen opens, so the check at the end covers messages logged while
  // it loads.
  base::LogCapture capture;
  Open("PowerUp", Grade::Great);
  Frames(2);
  // Before the reveal: the neutral colour and the old record.
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Result/Name"), "text \"強化大成功\", color #7AEDFCFF");
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Result/EnglishName"), "text \"SUPER SUCCESS\", color #7AEDFCFF");
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Spec/Unit/Name/Level"), "text \"LV.1\"");
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Spec/Experience"), "text \"EXP 150\"");
  // The gauge has not moved yet: (150 - 100) / (200 - 100) = 0.5.
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Spec/Gauge/Fill"), "picture (none), fill 0.5, color #7AEDFCFF");
  auto* effect = Screen<PowerUpEffectScene>("PowerUpEffect");
  // Both conditions are needed, since the texts depend on the reveal and the fill on the gauge's
  // own progress.
  Until([&] { return effect->Revealed() && effect->ProgressBarAnimationChanger->Value >= 1; });
  // The timeline leaves the screen at its end, so the dumps below mean something only while it is
  // still current.
  ASSERT_EQ(Current(), "PowerUpEffect");
  // After it: white for a great success, the new record, the gauge run to its end.
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Result/Name"), "text \"強化大成功\"");
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Spec/Unit/Name/Level"), "text \"LV.2\"");
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Spec/Experience"), "text \"EXP 250\"");
  EXPECT_EQ(Dumped("PowerUpEffect", "PowerUpEffect/Spec/Gauge/Fill"), "picture (none), fill 1, color #7AEDFCFF");
  for (const auto& entry : capture.Entries()) EXPECT_EQ(entry.message.find("InfiniteProgressImage"), std::string::npos);
}

TEST(ProgressBarAnimationChangerTest, TheBarRunsFromTheOldToTheNewExperience) {
  struct Case {
    int min, max, current, next;
    float value, fill;
  };
  // Value is how far the bar has run from the current to the next experience. At 0.5 it stands at
  // 150 + 0.5 * 50 = 175, a fill of 0.75. Values of 3 and -1 act as 1 and 0, and an empty range
  // from 300 to 300 counts as full.
  for (const Case& c : {Case{100, 200, 150, 200, 0, 0.5f}, Case{100, 200, 150, 200, 0.5f, 0.75f},
                        Case{100, 200, 150, 200, 3, 1}, Case{100, 200, 150, 180, -1, 0.5f},
                        Case{300, 300, 300, 300, 0.5f, 1}}) {
    Changer gauge;
    gauge.MinValue = c.min;
    gauge.MaxValue = c.max;
    gauge.CurrentValue = c.current;
    gauge.NextValue = c.next;
    gauge.Value = c.value;
    EXPECT_FLOAT_EQ(gauge.Fill(), c.fill) << c.min << " " << c.max << " " << c.value;
  }
}

}  // namespace
}  // namespace kavro::scenes::training
