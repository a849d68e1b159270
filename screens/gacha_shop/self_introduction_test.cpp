/*
 * Plays the introduction screen frame by frame with simulated taps and checks what the player
 * would see and hear. Introduce opens it with a fixed draw of three and a chosen list of new
 * admirals, and UntilIntroduced runs frames until a tap is awaited. One test follows the taps
 * through two admirals, one covers an empty list and the skip, and one samples the alphas on each
 * frame to check the order of the fades. Loop counters are read from the timeline, where the
 * screen keeps them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "scenes/story/presentation/message_controller.h"
#include "scenes/story/presentation/name_controller.h"
#include "screens/gacha_shop/gacha_test_support.h"
#include "screens/gacha_shop/self_introduction_scene.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::shop {
namespace {

using gacha::selfintroduction::SelfIntroductionScene;
using Extensions = programmable_timeline::core::extensions::PlayableDirectorExtensions;
using Items = std::vector<std::shared_ptr<api::types::user::GachaItem>>;

class SelfIntroductionTest : public testing::GachaTest {
 protected:
  void SetUp() override {
    GachaTest::SetUp();
    StandIn({"GachaResult", "ShipBuilding"});
    // Has to equal the path Introduce puts together from the voice address, "Gacha/", the file
    // name and ".wav". The clip is named so that a test can tell which one is playing.
    catalog->Add("Voice/Admiral/310/Gacha/Gacha_01.wav", engine::media::AssetType::AudioClip, [] {
      auto clip = std::make_shared<engine::media::AudioClip>(3.0f);
      clip->SetName("Gacha_01");
      return clip;
    });
  }
  static std::shared_ptr<api::types::user::GachaItem> Result(int32_t admiral) {
    auto item = std::make_shared<api::types::user::GachaItem>();
    item->SetAdmiralId(admiral);
    return item;
  }
  SelfIntroductionScene* Introduce(Items unknown, bool tutorial) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("GachaId", 2);
    // Larger than the lists of new admirals passed in, so a test can tell whether the result
    // screen receives the full draw or only the new ones.
    data->Set("GachaItems", Items{Result(2), Result(310), Result(902)});
    data->Set("UnknownAdmirals", std::move(unknown));
    // Set only when true, so the other case also covers a missing "Tutorial" key.
    if (tutorial) data->Set("Tutorial", true);
    Open("SelfIntroduction", Records(100), Visited(), data);
    return Screen<SelfIntroductionScene>("SelfIntroduction");
  }
  static void TapScreen() { engine::ui::testing::Pointer([](double) { Frames(1); }).TapAt({960, 540}); }
  static int IntOf(SelfIntroductionScene* s, const std::string& name) {
    auto v = Extensions::Get(s->PlayableDirector(), name);
    // -1 marks a variable that is missing or not an int, since 0 is a real value of "i".
    return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : -1;
  }
  // Frames until the screen waits for a tap on an introduction (bounded).
  static void UntilIntroduced(SelfIntroductionScene* s) {
    // Gives up after 300 frames without failing, so a caller that depends on the wait must check
    // canTapMessage itself.
    for (int i = 0; i < 300 && !s->canTapMessage; ++i) Frames(1);
  }
};

TEST_F(SelfIntroductionTest, EachNewAdmiralSpeaksAndTapsFinishTheTextThenMoveOn) {
  engine::Ref<SelfIntroductionScene> s(Introduce(Items{Result(310), Result(902)}, false));
  ASSERT_TRUE(s);
  EXPECT_EQ(Music(), "M03");
  UntilIntroduced(s.Get());
  ASSERT_TRUE(s->canTapMessage);
  auto* text = s->WindowManager->messageController();
  EXPECT_EQ(s->WindowManager->nameController()->Text(), "ハラム");
  // Introduce has paused the timeline; it stays so until the tap that moves on.
  EXPECT_FALSE(s->PlayableDirector()->IsPlaying());
  auto* voice = core::SoundManager::GetVoice(0);
  ASSERT_TRUE(voice && voice->audioSource && voice->audioSource->clip);
  EXPECT_EQ(voice->audioSource->clip->Name(), "Gacha_01");

  // The second admiral has no gacha line: a plain sentence and no voice.
  if (!text->IsFinish()) TapScreen();
  TapScreen();
  // Cleared within the tap itself; otherwise the wait below would return at once, still on the
  // first admiral.
  EXPECT_FALSE(s->canTapMessage);
  UntilIntroduced(s.Get());
  ASSERT_EQ(s->CurrentGachaItem()->AdmiralId(), 902);
  // The first admiral's voice must have been stopped although the second has none to replace it.
  EXPECT_FALSE(voice->audioSource->isPlaying());
  // A tap while the text types out only finishes it.
  for (int i = 0; i < 60 && text->IsFinish(); ++i) Frames(1);
  ASSERT_FALSE(text->IsFinish());
  TapScreen();
  EXPECT_TRUE(text->IsFinish());
  EXPECT_TRUE(s->canTapMessage);
  // Time alone must not move the screen on: after 60 more frames it still waits for a tap.
  Frames(60);
  EXPECT_EQ(text->originalText, "私はシオンです。");
  EXPECT_TRUE(s->canTapMessage);
  TapScreen();
  Until([] { return Current() == "GachaResult"; });
  ASSERT_EQ(Current(), "GachaResult");
  auto data = CurrentData();
  // Three results against two introduced admirals, so the whole draw was handed on.
  EXPECT_EQ(data->Get<Items>("GachaItems", {}).size(), 3u);
  EXPECT_FALSE(data->Exist("UnknownAdmirals"));
  // The default is true, so a missing key fails here as well as a wrong value.
  EXPECT_FALSE(data->GetBool("Tutorial", true));
}

TEST_F(SelfIntroductionTest, NoAdmiralGoesStraightOnAndTheSkipLeavesAtOnce) {
  // The tutorial's keep may pass none: no introduction, no music, on to ship building.
  SelfIntroductionScene* s = Introduce({}, true);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->CurrentGachaItem());
  Until([] { return Current() == "ShipBuilding"; });
  EXPECT_EQ(Current(), "ShipBuilding");
  // The tutorial branch of LoadView starts no music of its own.
  EXPECT_EQ(Music(), "");

  s = Introduce(Items{Result(310), Result(902)}, false);
  UntilIntroduced(s);
  // Far beyond the two entries: 5 is clamped to index 1, the admiral 902.
  Extensions::Set(s->PlayableDirector(), "i", 5);
  EXPECT_EQ(s->CurrentGachaItem()->AdmiralId(), 902);  // held at the last one
  s->OnTapSkip();
  Until([] { return Current() == "GachaResult"; });
  EXPECT_EQ(Current(), "GachaResult");
  EXPECT_FALSE(CurrentData()->Exist("UnknownAdmirals"));
}

TEST_F(SelfIntroductionTest, TheScreenFadesInAndOutAndEachPictureFadesAroundItsIntroduction) {
  // Followed frame by frame from its activation.
  Arrive("Home", Records(100), Visited());
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaItems", Items{Result(310), Result(902)});
  data->Set("UnknownAdmirals", Items{Result(310), Result(902)});
  Run(core::GameManager::NextScene("SelfIntroduction", data, core::GameManager::LoadingType::Fast));
  engine::Ref<SelfIntroductionScene> s(Screen<SelfIntroductionScene>("SelfIntroduction"));
  ASSERT_TRUE(s);
  EXPECT_GT(s->FadeImage->alpha, 0.9f);  // black as it is shown, a frame of the fade gone
  EXPECT_EQ(s->AdmiralImage->alpha, 0);

  struct Sample {
    float fade;
    float admiral;
    int i;
  };
  // The alphas and "i" of each frame until `done` (bounded).
  auto follow = [&](auto done) {
    std::vector<Sample> out;
    // The Ref empties when the screen is destroyed, which can happen inside Frames, so it is
    // tested before each frame and again before sampling.
    for (int f = 0; f < 600 && s && !done(); ++f) {
      Frames(1);
      if (s) out.push_back({s->FadeImage->alpha, s->AdmiralImage->alpha, IntOf(s.Get(), "i")});
    }
    return out;
  };
  // Leaves out both ends, so an alpha that jumps from 1 to 0 does not count as a fade.
  auto between = [](float a) { return a > 0.01f && a < 0.99f; };
  auto tapOn = [&] {
    if (!s->WindowManager->messageController()->IsFinish()) TapScreen();
    TapScreen();
  };

  // The screen clears first, then the first picture comes in.
  auto opening = follow([&] { return s->canTapMessage; });
  ASSERT_TRUE(s->canTapMessage);
  EXPECT_TRUE(std::any_of(opening.begin(), opening.end(), [&](const Sample& x) { return between(x.fade); }));
  EXPECT_TRUE(std::any_of(opening.begin(), opening.end(), [&](const Sample& x) { return between(x.admiral); }));
  // Each frame is compared with the one before: the black may hold or clear, but not come back.
  for (size_t k = 1; k < opening.size(); ++k) EXPECT_LE(opening[k].fade, opening[k - 1].fade);
  for (const Sample& x : opening) {
    if (x.admiral > 0) {
      // The picture may show only once the black is fully gone; the timeline leaves a gap from 0.5
      // to 0.65 between the two fades.
      EXPECT_EQ(x.fade, 0);
    }
  }
  EXPECT_EQ(opening.back().admiral, 1);

  // Tapped on: the picture goes out, the next admiral is taken while none shows, and comes in.
  tapOn();
  auto next = follow([&] { return s->canTapMessage; });
  ASSERT_TRUE(s->canTapMessage);
  EXPECT_EQ(s->CurrentGachaItem()->AdmiralId(), 902);
  EXPECT_EQ(s->GetNode()->Find("Name")->GetComponent<engine::ui::Text>()->text, "シオン");  // the bound name follows
  EXPECT_TRUE(std::any_of(next.begin(), next.end(), [](const Sample& x) { return x.admiral == 0; }));
  for (size_t k = 1; k < next.size(); ++k) {
    // Between two admirals only the picture fades; the screen itself stays clear.
    EXPECT_EQ(next[k].fade, 0);
    // A change of "i" swaps the bound picture, so the frame that first shows the new value must
    // have the picture at alpha 0.
    if (next[k].i != next[k - 1].i) {
      EXPECT_EQ(next[k].admiral, 0);
    }
  }
  EXPECT_EQ(next.back().admiral, 1);

  // After the last one the screen goes to black before it leaves.
  tapOn();
  auto closing = follow([] { return Current() == "GachaResult"; });
  // follow also ends when the screen is destroyed or after 600 frames, so the arrival is awaited
  // separately.
  Until([] { return Current() == "GachaResult"; });
  ASSERT_EQ(Current(), "GachaResult");
  ASSERT_FALSE(closing.empty());
  EXPECT_TRUE(std::any_of(closing.begin(), closing.end(), [&](const Sample& x) { return between(x.fade); }));
  for (size_t k = 1; k < closing.size(); ++k) EXPECT_GE(closing[k].fade, closing[k - 1].fade);
  // The last sample is fully black because the timeline leaves at 2.4, after the fade ends at 2.3.
  EXPECT_EQ(closing.back().fade, 1);
  EXPECT_EQ(closing.back().admiral, 0);
}

}  // namespace
}  // namespace kavro::scenes::shop
