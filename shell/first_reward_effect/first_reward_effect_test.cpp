/*
 * Drives the screen through real scene changes, frames and taps, and checks the rewards, look,
 * sounds and animation states it shows and the data it hands to Home. A test first calls Stage,
 * which builds the master data, publishes it as the RPC result and wraps it in a data context. The
 * scene data then carries a battle status naming the same stage, and the screen opens through
 * ChangeScene. From there Frame moves time on by a sixtieth of a second, TapScreen presses the
 * full-screen button and UntilHome waits for the way out.
 */
#include "shell/first_reward_effect/first_reward_effect_scene.h"

#include <gtest/gtest.h>

#include "api/member_reflection.h"
#include "data/data_context.h"

#include <memory>
#include <string>
#include <vector>

#include "api/data_manager.h"
#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "engine/timeline/director.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "messages/message.h"
#include "shell/first_reward_effect/first_reward_effect_layout.h"
#include "shell/shell_test_support.h"

namespace kavro::scenes::first_reward_effect {
namespace {

namespace master = api::types::master;
using core::GameManager;
using Direction = master::FirstRewardDirection;

// Ties the fixture together: Stage files the master data under this id and Status names it. It
// differs from the 777 that a test sends as StageID, so a mix-up of the two would show.
constexpr int32_t kStage = 501;

std::shared_ptr<api::types::Reward> Item(int32_t id, int32_t count) {
  auto r = std::make_shared<api::types::Reward>();
  r->SetType(api::types::RewardType::Item);
  r->SetId(id);
  r->SetCount(count);
  return r;
}

// Writes a reward as type, id and count, with the type as its number: item 100 with count 1 gives
// "20:100x1". A null pointer gives "null", so a missing reward fails the comparison instead of
// crashing the run.
std::string Text(const std::shared_ptr<api::types::Reward>& r) {
  return r ? std::to_string(static_cast<int>(r->Type())) + ":" + std::to_string(r->Id()) + "x" +
                 std::to_string(r->Count())
           : "null";
}

class FirstRewardEffectTest : public game::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    kavro::messages::RegisterReflection();
    api::RegisterMemberReflection();
    AddSounds();
    FirstRewardEffectLayout::Register();
  }
  // Undoes the set-up from the inside out: the data context first, then the RPC result, then the
  // base fixture.
  void TearDown() override {
    context.reset();
    api::GrpcUtil::SetRpcResult(nullptr);
    ShellTest::TearDown();
  }

  // The master data of one stage: its direction, currency reward and `listed` list rewards
  // (item 100 + i, count i + 1).
  void Stage(Direction direction, int32_t currency, int listed) {
    auto s = std::make_shared<master::Stage>();
    s->SetId(kStage);
    s->SetFirstRewardDirection(direction);
    s->SetFirstRewardRavEzede(currency);
    for (int i = 0; i < listed; ++i) s->FirstReward().push_back(Item(100 + i, i + 1));
    auto all = std::make_shared<master::All>();
    all->SetStages(std::make_shared<master::Stages>());
    all->Stages()->Items().push_back(s);
    // The rewards' items, named after their ids.
    all->SetItems(std::make_shared<master::Items>());
    // Item 8 is what the currency reward is expected to appear as, and 100 to 102 cover three
    // listed rewards. A test that lists a fourth needs 103 here too, or that reward has no item to
    // take its name from.
    for (int32_t id : {8, 100, 101, 102}) {
      auto item = std::make_shared<master::Item>();
      item->SetId(id);
      item->SetName("item" + std::to_string(id));
      all->Items()->Items_().push_back(item);
    }
    auto result = std::make_shared<api::types::RpcResult>();
    result->SetMaster(all);
    api::GrpcUtil::SetRpcResult(result);
    api::DataManager::InstallDataSources();
    // Ends the old context before the new one is built. With the assignment alone, make_unique
    // would construct the second context while the first still existed, and the first one's
    // destructor would run last.
    context.reset();
    context = std::make_unique<data::ScopedDataContext>(all);
  }
  std::unique_ptr<data::ScopedDataContext> context;

  static std::shared_ptr<api::types::user::BattleStatus> Status() {
    auto status = std::make_shared<api::types::user::BattleStatus>();
    status->SetStageId(kStage);
    return status;
  }

  // Opens the screen as the battle does and waits for its timeline to pause.
  FirstRewardEffectScene* Open(std::shared_ptr<core::SceneData> data) {
    Run(GameManager::ChangeScene(FirstRewardEffectScene::kSceneName, std::move(data)));
    EXPECT_EQ(Current(), FirstRewardEffectScene::kSceneName);
    FirstRewardEffectScene* scene = Scene();
    if (!scene) return nullptr;
    // The pause is expected before 1.3 s, far inside these 200 frames (about 3.3 s). The bound
    // keeps a timeline that fails to pause from hanging the test.
    for (int i = 0; i < 200 && scene->PlayableDirector()->IsPlaying(); ++i) Frame();
    return scene;
  }
  static FirstRewardEffectScene* Scene() {
    engine::Scene* s = engine::SceneManager::GetSceneByName(FirstRewardEffectScene::kSceneName);
    if (!s || !s->IsLoaded()) return nullptr;
    auto found = s->GetComponentsInChildren<FirstRewardEffectScene>(true);
    return found.empty() ? nullptr : found.front();
  }
  static void TapScreen() { TapAt({400, 300}); }
  // Frames until the change home has ended (bounded).
  static void UntilHome() {
    // Waits for both conditions, because Home can be the current scene while the change to it is
    // still loading.
    for (int i = 0; i < 300 && (Current() != "Home" || GameManager::IsLoading()); ++i) Frame();
  }
  static int32_t Bound(const std::string& path) { return core::binding::DataBinding::GetValue<int32_t>(path); }
  // The text the layout's binder shows at `path` below the screen.
  static std::string Shown(FirstRewardEffectScene* scene, const std::string& path) {
    engine::Node* node = scene->GetNode()->Find(path);
    auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
};

TEST_F(FirstRewardEffectTest, TheStageDirectionChoosesTheLookAndTheRewardsShownTapByTapUntilHome) {
  const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, none{0, 0, 0, 0};
  // The look is named one step above the direction: LastSubSection gives look 2 (kSection) and
  // LastSection look 3 (kChapter). An unknown direction also gets look 3, yet its three listed
  // rewards are left out and the currency alone is shown.
  struct Case {
    const char* name;
    Direction direction;
    int32_t currency;
    int listed;
    int32_t lookType;
    std::vector<std::string> rewards;  // one per tap, the last before home
  } cases[] = {
      {"normal stage", Direction::Normal, 50, 2, 1, {"20:8x50"}},
      {"last of a sub-section", Direction::LastSubSection, 30, 3, 2, {"20:8x30", "20:100x1", "20:101x2", "20:102x3"}},
      {"last of a section without currency", Direction::LastSection, 0, 2, 3, {"20:100x1", "20:101x2"}},
      {"unknown direction", Direction::Unknown, 20, 3, 3, {"20:8x20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.direction, c.currency, c.listed);
    auto data = std::make_shared<core::SceneData>();
    data->Set("StageID", 777);
    data->Set("BattleStatus", Status());
    FirstRewardEffectScene* scene = Open(data);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->RewardType, c.lookType);
    // Without currency the screen starts at the first listed reward, so no empty currency step
    // costs a tap.
    EXPECT_EQ(scene->Index, c.currency > 0 ? -1 : 0);
    EXPECT_EQ(scene->RewardBandTextColor(), c.lookType == 2 ? white : black);
    const engine::Color shadow = scene->RewardBandTextDropShadowColor();
    // Look 2 has white text with a faint shadow. The others have black text and a fully zero
    // shadow colour, which the next check compares as a whole.
    EXPECT_EQ(shadow.a, c.lookType == 2 ? 0.07f : 0.0f);
    if (c.lookType != 2) {
      EXPECT_EQ(shadow, none);
    }
    EXPECT_EQ(scene->RewardTypeColor(), c.lookType == 1   ? scene->SubSectionRewardColor
                                        : c.lookType == 2 ? scene->SectionRewardColor
                                                          : scene->ChapterRewardColor);
    for (size_t i = 0; i < c.rewards.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Text(scene->CurrentFirstReward()), c.rewards[i]);
      const std::string count = c.rewards[i].substr(c.rewards[i].find('x') + 1);
      // Read before any frame has passed since the tap, so the bound value must change within the
      // tap itself. The text on the band is checked after a frame, which gives the binder time to
      // write it.
      EXPECT_EQ(Bound("CurrentFirstReward.Count"), std::stoi(count));
      Frame();
      EXPECT_EQ(Shown(scene, "RewardBand/Count"), "×" + count);
      // Cuts out the id between the three characters "20:" and the 'x': in "20:100x1" the 'x' is
      // at 6, so three characters from position 3 give "100".
      const std::string id = c.rewards[i].substr(3, c.rewards[i].find('x') - 3);
      EXPECT_EQ(Shown(scene, "RewardBand/Name"), "item" + id);
      TapScreen();
      if (i + 1 < c.rewards.size()) {
        EXPECT_EQ(Current(), FirstRewardEffectScene::kSceneName);
      }
    }
    UntilHome();
    ASSERT_EQ(Current(), "Home");
    auto home = Screen("Home")->lastData;
    // The StageID comes back as the 777 sent in, not as the 501 of the battle status that chose
    // the rewards.
    EXPECT_EQ(home->GetInt("StageID"), 777);
    EXPECT_EQ(home->GetString("Result"), "Winner");
  }
}

// Covers a missing status and one of the wrong type. The master data holds a stage with currency
// and two listed rewards, so the empty reward shows that nothing is taken from it without a
// status.
TEST_F(FirstRewardEffectTest, WithoutAUsableBattleStatusOnlyAnEmptyRewardIsShownInTheChapterLook) {
  Stage(Direction::LastSection, 40, 2);
  for (bool otherType : {false, true}) {
    SCOPED_TRACE(otherType);
    auto data = std::make_shared<core::SceneData>();
    if (otherType) {
      data->Set("StageID", 12);
      data->Set("BattleStatus", std::string("not a status"));
    }
    FirstRewardEffectScene* scene = Open(data);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Index, 0);
    EXPECT_EQ(scene->RewardType, FirstRewardEffectScene::kChapter);
    EXPECT_EQ(Text(scene->CurrentFirstReward()), "0:0x0");
    TapScreen();
    UntilHome();
    ASSERT_EQ(Current(), "Home");
    // The default of -1 tells a missing key from a zero: when no StageID was sent, Home still
    // receives one, with the value 0.
    EXPECT_EQ(Screen("Home")->lastData->GetInt("StageID", -1), otherType ? 12 : 0);
    if (otherType) {
      bool logged = false;
      for (const auto& line : LogEvents()) logged = logged || line.find("BattleStatus") != std::string::npos;
      EXPECT_TRUE(logged);
    }
  }
}

TEST_F(FirstRewardEffectTest, TheTimelineRunsTheFirstEffectWithItsSoundsAndLaterRewardsComeByTap) {
  Stage(Direction::LastSubSection, 10, 1);
  auto data = std::make_shared<core::SceneData>();
  data->Set("StageID", 3);
  data->Set("BattleStatus", Status());
  // Changes scene directly because Open would run on to the pause and skip the steps checked here.
  Run(GameManager::ChangeScene(FirstRewardEffectScene::kSceneName, data));
  FirstRewardEffectScene* scene = Scene();
  ASSERT_TRUE(scene);
  engine::timeline::Director* director = scene->PlayableDirector();
  EXPECT_TRUE(director->IsPlaying());
  for (int i = 0; i < 6; ++i) Frame();  // 0.1 s
  EXPECT_EQ(Playing(), std::vector<std::string>{"0:main_SE015"});
  EXPECT_FALSE(scene->Explode->isPlaying());
  for (int i = 0; i < 24; ++i) Frame();  // 0.5 s: the first effect
  EXPECT_TRUE(scene->Explode->isPlaying());
  EXPECT_TRUE(scene->SectionIdle->isPlaying());
  EXPECT_EQ(scene->RewardBandImage->sprite, scene->SectionRewardBandImage);
  EXPECT_EQ(scene->Animator()->GetCurrentAnimatorStateInfo(0).name, "Start");
  for (int i = 0; i < 24; ++i) Frame();  // 0.9 s: the item sound replaces the first on its channel
  EXPECT_EQ(Playing(), std::vector<std::string>{"0:main_SE016"});
  for (int i = 0; i < 24; ++i) Frame();  // 1.3 s
  EXPECT_FALSE(director->IsPlaying());
  const double pausedAt = director->time();
  // Another half second must leave the director's time exactly where it was, so the pause holds
  // until a tap.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(director->time(), pausedAt);

  // The next reward: its effect again, and the animation's item sound.
  core::SoundManager::StopAll();
  const float turned = scene->GetNode()->Find("Circles/Outer")->LocalEulerAngles().z;
  EXPECT_GT(turned, 0);
  TapScreen();
  EXPECT_EQ(scene->Index, 0);
  EXPECT_EQ(Bound("CurrentFirstReward.Id"), 100);
  Frame();
  // Both rewards use the same item sound, so the sounds were stopped before the tap; what plays
  // now must come from this reward's own animation. SE015 belongs to the timeline and does not
  // return.
  EXPECT_EQ(Playing(), std::vector<std::string>{"0:main_SE016"});
  EXPECT_EQ(scene->Animator()->GetCurrentAnimatorStateInfo(0).name, "Start");

  // The last tap fades out; taps during the fade ask for the same change again, and the one
  // change goes home.
  TapScreen();
  Frame();
  EXPECT_EQ(scene->Animator()->GetCurrentAnimatorStateInfo(0).name, "FadeOut");
  // Half a second into the fade the screen is still current, which leaves room for the second tap
  // below.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Current(), FirstRewardEffectScene::kSceneName);
  TapScreen();
  UntilHome();
  ASSERT_EQ(Current(), "Home");
  // Counts the loads of Home in the journal: two taps during the way out must still give one load.
  int homeLoads = 0;
  for (const auto& line : core::testing::TakeJournal()) homeLoads += line == "Home:Load";
  EXPECT_EQ(homeLoads, 1);
}

}  // namespace
}  // namespace kavro::scenes::first_reward_effect
