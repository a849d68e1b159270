/*
 * Opens the draw effect screen with a scripted server answer and checks what it sent, how it set
 * itself up and which scene it left for. Draw() in the first fixture prepares the scene data and
 * the answer, so most tests differ just in their results and unlock records. Some tests step
 * frames by hand to watch the timeline, others wait until the next scene is current. The random
 * source, the screen size and the reserved voices are shared state, so the tests that depend on
 * them set or reset them. The last two suites cover the camera's letterbox and the cards that face
 * it without opening the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/user/admiral_voice_unlock_manager.h"
#include "data/user/gacha_item.h"
#include "engine/platform/random.h"
#include "engine/task/when_all.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_test_support.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "screens/gacha_shop/camera_field_of_view_controller.h"
#include "screens/gacha_shop/gacha_effect_image_binder.h"
#include "screens/gacha_shop/gacha_effect_scene.h"
#include "screens/gacha_shop/gacha_test_support.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::shop {
namespace {

using gacha::gachaeffect::CompassItem;
using gacha::gachaeffect::GachaEffectScene;
using Extensions = programmable_timeline::core::extensions::PlayableDirectorExtensions;
using Items = std::vector<std::shared_ptr<api::types::user::GachaItem>>;
using testing::user::AdmiralVoiceUnlockManager;

class GachaEffectTest : public testing::GachaTest {
 protected:
  void SetUp() override {
    GachaTest::SetUp();
    // These are the scenes the screen changes to by name, and tests finish by waiting for one of
    // them to become current.
    StandIn({"SelfIntroduction", "GachaResult", "Gacha"});
  }
  // The draw of detail 21 paid by entry 31, the server answering `drawn`.
  GachaEffectScene* Draw(const std::string& drawn, bool tutorial = false, const std::string& unlock = "") {
    // Fills the keys that LoadView reads, except "IsSpecialGacha", which then defaults to false. A
    // tutorial draw uses detail 12 and richer records.
    auto data = std::make_shared<core::SceneData>();
    data->Set("GachaId", 2);
    data->Set("GachaDetailId", tutorial ? 12 : 21);
    data->Set("CostItem", Entry(31, 8));
    if (tutorial) data->Set("Tutorial", true);
    Open("GachaEffect", Records(tutorial ? 600 : 100) + Drawn(drawn) + unlock, Visited(), data);
    return Screen<GachaEffectScene>("GachaEffect");
  }
  // Gives -1 for a variable that is not an int32, which keeps a wrong type apart from a real index
  // 0.
  static int Int(GachaEffectScene* g, const std::string& name) {
    auto v = Extensions::Get(g->PlayableDirector(), name);
    return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : -1;
  }
};

TEST_F(GachaEffectTest, TheDrawPlaysUpToTenPlacesAndHandsEveryResultOn) {
  struct Case {
    int results;
    bool tutorial;
    const char* music;
    const char* next;
  };
  // Each group of four: a collected admiral, an experience item, a battleark, a new admiral.
  const std::vector<std::string> group = {Admiral(2), Admiral(901), Battleark(2), Admiral(310)};
  const std::string unlock = " unlock { admiral { id: 2 } }";
  // One result takes the "Once" tracks, ten fill the places, and twelve show that places stop at
  // ten while the results do not. The tutorial case contains a new admiral and must still go to
  // the result list.
  for (const Case& c : {Case{1, false, "M54short", "GachaResult"}, Case{10, false, "M54", "SelfIntroduction"},
                        Case{12, false, "M54", "SelfIntroduction"}, Case{4, true, "M54short", "GachaResult"}}) {
    SCOPED_TRACE(c.results);
    std::string drawn;
    int admirals = 0;
    for (int i = 0; i < c.results; ++i) {
      drawn += group[i % 4];
      // Adds one for every result except the battleark at position 2 of a group: 10 results hold
      // battlearks at 2 and 6, so 8 admirals are counted, and 12 results give 9.
      admirals += i % 4 != 2;
    }
    // The reserved voices are static and would otherwise add up from one case to the next.
    AdmiralVoiceUnlockManager::Reset();
    GachaEffectScene* g = Draw(drawn, c.tutorial, unlock);
    ASSERT_TRUE(g);
    const int places = std::min(c.results, 10);
    EXPECT_EQ(Sent(c.tutorial ? "ActionInitGachaStart" : "ActionGacha").size(), 1u);
    EXPECT_EQ(g->GachaItems.size(), static_cast<size_t>(c.results));
    EXPECT_EQ(g->GachaTimes(), places);
    EXPECT_EQ(Music(), c.music);
    EXPECT_EQ(g->CompassItems->Children().size(), static_cast<size_t>(places));
    EXPECT_EQ(g->Cards->Children().size(), static_cast<size_t>(places));
    auto compasses = g->CompassItems->GetComponentsInChildren<CompassItem>(true);
    ASSERT_EQ(compasses.size(), static_cast<size_t>(places));
    // The last remaining compass must carry the last place's index and result, which shows that
    // the surplus was cut from the end and the order kept.
    EXPECT_EQ(compasses.back()->Index, places - 1);
    EXPECT_EQ(compasses.back()->GachaItem, g->GachaItems[places - 1]);
    EXPECT_EQ(Int(g, "GachaTimes"), places);
    auto once = programmable_timeline::attribute::TrackAttribute::FindGroup(*g->PlayableDirector()->asset(), "Compass/Once/*");
    ASSERT_TRUE(once && !once->empty());
    // The group for a single draw sounds with one place and is muted with any other number.
    EXPECT_EQ(once->front()->Muted(), places != 1);
    // Voices and analytics only outside the tutorial, every result counted.
    EXPECT_EQ(AdmiralVoiceUnlockManager::UnlockVoices().size(), c.tutorial ? 0u : 1u);
    const auto events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "gacha"), c.tutorial ? 0 : 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "get_admiral"), c.tutorial ? 0 : admirals);

    g->EndGachaEffect();
    g->EndGachaEffect();  // a second end only logs
    Until([&] { return Current() == c.next; });
    EXPECT_EQ(Current(), c.next);
    auto data = CurrentData();
    EXPECT_EQ(data->Get<Items>("GachaItems", {}).size(), static_cast<size_t>(c.results));
    // The detail id belongs to the request and is not passed on; the gacha id is.
    EXPECT_FALSE(data->Exist("GachaDetailId"));
    EXPECT_EQ(data->GetInt("GachaId"), 2);
    const auto unknown = data->Get<Items>("UnknownAdmirals", {});
    // In a group, admiral 2 is already collected, 901 is an experience item and the third is a
    // battleark, so 310 alone remains. It appears again at 7 and 11 in the longer draws and is
    // still listed once.
    ASSERT_EQ(unknown.size(), c.results >= 4 ? 1u : 0u);
    if (!unknown.empty()) {
      EXPECT_EQ(unknown.front(), data->Get<Items>("GachaItems", {})[3]);
    }
    EXPECT_EQ(core::GameManager::PreviewState()->Name(), "Home");  // replaced, not pushed
  }
}

TEST_F(GachaEffectTest, TheRequestNamesTheDetailAndTheWholeEntryIdThatPays) {
  constexpr int64_t kWide = 5000000001;  // beyond 32 bits
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", 2);
  data->Set("GachaDetailId", 21);
  data->Set("CostItem", Entry(kWide, 8));
  std::string records = Records(100);
  // Inserted before the last closing brace, so the entry becomes part of the record's own message
  // instead of following it.
  records.insert(records.rfind('}'), " items { id: 5000000001 item { item_id: 8 count: 70 } }");
  Open("GachaEffect", records + Drawn(Admiral(2)), Visited(), data);
  ASSERT_TRUE(Screen<GachaEffectScene>("GachaEffect"));
  const auto sent = Sent("ActionGacha");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("id: 21"), std::string::npos) << sent[0];
  // An id cut to 32 bits would be sent as 705032705, so this text proves the whole value travels.
  EXPECT_NE(sent[0].find("cost: 5000000001"), std::string::npos) << sent[0];
  // Starts at -1, so a missing entry cannot pass for a count.
  int32_t left = -1;
  for (const auto& e : api::DataManager::User()->Inventory()->Items())
    if (e && e->Id() == kWide) left = e->Item()->Count();
  // The entry began with 70, so 50 were paid, and from this entry instead of the usual one.
  EXPECT_EQ(left, 20);  // detail 21's row of item 8
}

TEST_F(GachaEffectTest, AResultWithoutAMasterRowIsNoIntroductionAndTheEndStopsChannelZero) {
  // The clip lasts 60 seconds, so it cannot run out by itself before the end is checked.
  catalog->Add("SE/main_SE099.wav", engine::media::AssetType::AudioClip,
               [] { return std::make_shared<engine::media::AudioClip>(60.0f); });
  GachaEffectScene* g = Draw(Admiral(999) + Admiral(310));
  ASSERT_TRUE(g);
  // The result without a master row still takes a place and a compass; it is left out later, when
  // the new admirals are collected.
  EXPECT_EQ(g->GachaTimes(), 2);
  EXPECT_EQ(g->CompassItems->GetComponentsInChildren<CompassItem>(true).size(), 2u);
  g->PlaySe0("main_SE099");
  Frames(2);
  auto* channel = core::SoundManager::GetSystemSE(0);
  ASSERT_TRUE(channel && channel->audioSource && channel->audioSource->isPlaying());
  g->EndGachaEffect();
  // Checked without stepping a frame: End() stops the channel before its first co_await, so the
  // sound is already silent when the call returns.
  EXPECT_FALSE(channel->audioSource->isPlaying());
  Until([] { return Current() == "SelfIntroduction"; });
  const auto introduced = CurrentData()->Get<Items>("UnknownAdmirals", {});
  // Admiral 999 was not collected either, but without a master row it cannot be introduced.
  ASSERT_EQ(introduced.size(), 1u);
  EXPECT_EQ(introduced.front()->AdmiralId(), 310);
}

TEST_F(GachaEffectTest, TheSkipGoesToTheDetailPagesThenPastOwnedResultsToTheEnd) {
  // By index: 0 to 2 are admiral 2, 3 is admiral 1, 4 is battleark 1, 5 and 6 are the new admiral
  // 310, 7 is admiral 1, 8 and 9 are battleark 1.
  const std::string drawn = Admiral(2) + Admiral(2) + Admiral(2) + Admiral(1) + Battleark(1) + Admiral(310) +
                            Admiral(310) + Admiral(1) + Battleark(1) + Battleark(1);
  GachaEffectScene* g = Draw(drawn, false, " unlock { admiral { id: 1 } admiral { id: 2 } battleark { id: 1 } }");
  ASSERT_TRUE(g);
  Frames(2);
  EXPECT_FALSE(g->ItemDetail->ActiveSelf());
  g->OnTapSkipButton();  // compass part: to the detail pages
  Frames(3);
  EXPECT_TRUE(g->ItemDetail->ActiveSelf());
  // Placed by hand, so the steps below do not depend on how far the timeline has played.
  Extensions::Set(g->PlayableDirector(), "i", 2);
  struct Step {
    int i;
    bool ends;
  };
  // From 2: an owned rarity-3 admiral and an owned battleark are passed; a rarity-4 admiral
  // that was collected is not owned for the skip.
  for (const Step& s : {Step{5, false}, Step{6, false}, Step{9, true}}) {
    SCOPED_TRACE(s.i);
    g->OnTapSkipButton();
    // The last tap ends the presentation, so there is no further page to compare.
    if (s.ends) break;
    EXPECT_EQ(Int(g, "i"), s.i);
    EXPECT_EQ(g->CurrentGachaItem(), g->GachaItems[s.i]);
    Frames(20);  // the page it jumped to shows that result
    EXPECT_EQ(g->ItemDetail->Find("Name")->GetComponent<engine::ui::Text>()->text,
              api::types::user::AdmiralOf(*g->GachaItems[s.i])->Name());
  }
  EXPECT_TRUE(g->IsEndGacha());
  Until([] { return Current() == "SelfIntroduction"; });
  auto unknown = CurrentData()->Get<Items>("UnknownAdmirals", {});
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown.front()->AdmiralId(), 310);
}

TEST_F(GachaEffectTest, ThePresentationRunsThroughItsPagesAndEndsOnce) {
  // A rarity change is decided at random while the screen loads, so a fixed seed makes the run
  // repeatable.
  engine::platform::Random::InitState(3);
  // Held by reference because the screen goes away during the loop; the reference then tests false
  // and stops it.
  engine::Ref<GachaEffectScene> g(Draw(Admiral(2) + Admiral(310)));
  ASSERT_TRUE(g);
  // Drops sounds from opening the screen, so the check at the end concerns the presentation
  // itself.
  sounds.clear();
  std::vector<std::string> want;
  for (const auto& item : g->GachaItems) want.push_back(api::types::user::AdmiralOf(*item)->Name());
  // With equal names the comparison of pages at the end could not tell a wrong order.
  ASSERT_NE(want[0], want[1]);
  const engine::ui::Text* name = g->ItemDetail->Find("Name")->GetComponent<engine::ui::Text>();
  std::vector<int> shown;
  std::vector<std::string> names;  // each page's name as the page ends
  // At most 720 frames, so a timeline that does not end fails the checks below instead of hanging.
  for (int f = 0; f < 60 * 12 && g; ++f) {
    // Stays at -1 while the detail page is hidden, so a change of "i" during the compass part is
    // not taken for the end of a page.
    const int before = g->ItemDetail->ActiveSelf() ? Int(g.Get(), "i") : -1;
    // Copied before the frame, which may already write the next name or remove the text together
    // with the screen.
    const std::string text = name->text;
    Frames(1);
    if (!g) break;
    const int now = Int(g.Get(), "i");
    if (before >= 0 && now != before) names.push_back(text);
    // Notes a page when its index differs from the last one noted, so a page that stays for many
    // frames appears once.
    if (g->ItemDetail->ActiveSelf() && (shown.empty() || shown.back() != now)) shown.push_back(now);
  }
  Settle();
  EXPECT_EQ(Current(), "SelfIntroduction");
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));  // "i" passes the last page as the loop ends
  EXPECT_EQ(names, want);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SE/main_SE010.wav"), sounds.end());
  // End() logs an error when it is called again, so zero errors means the timeline reached its end
  // call no more than once.
  EXPECT_EQ(ErrorsLogged("EndGachaEffect"), 0);
}

TEST_F(GachaEffectTest, RarityChangesAreDrawnPerEligibleCompassAndLookAtIgnoresOtherNumbers) {
  // Rarity 3 and 6 never change; 4 and 5 draw once each from the seeded source.
  std::string drawn;
  // Admiral 1 stands at the even and admiral 2 at the odd indexes, so five of the ten compasses
  // may change.
  for (int i = 0; i < 5; ++i) drawn += Admiral(1) + Admiral(2);
  int changes = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    engine::platform::Random::InitState(seed);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(engine::platform::Random::Range(0, 9) == 0);
    // Seeded a second time: the first run predicts the five draws and the screen must then repeat
    // them. An extra random draw for an ineligible compass would shift the sequence and show up
    // here.
    engine::platform::Random::InitState(seed);
    GachaEffectScene* g = Draw(drawn);
    ASSERT_TRUE(g);
    auto compasses = g->CompassItems->GetComponentsInChildren<CompassItem>(true);
    for (int i = 0; i < 10; ++i) {
      // Eligible compasses map to predictions by half their index: 1 takes the first, 3 the second
      // and 9 the fifth.
      const bool want = i % 2 == 1 && expected[i / 2];
      EXPECT_EQ(compasses[i]->IsChangeRarityEffect, want) << seed << " " << i;
      changes += want;
    }
  }
  // Makes sure that some seed led to a change; otherwise the comparisons would hold even if no
  // effect were ever chosen.
  EXPECT_GT(changes, 0);
  GachaEffectScene* g = Draw(Admiral(2));
  auto* line = g->CompassItems->GetComponentsInChildren<CompassItem>(true).front()->CardConnectLine.Get();
  // The height of the line's first child is the visible trace of LookAt, so it is measured before
  // and after.
  const auto before = line->GetNode()->Children().front()->GetRectTransform()->SizeDelta();
  // With one compass the valid number is 1, so 0 and 2 lie just outside on either side.
  g->LookAt(0);
  g->LookAt(2);  // one compass only
  EXPECT_EQ(line->GetNode()->Children().front()->GetRectTransform()->SizeDelta(), before);
  g->LookAt(1);
  EXPECT_GT(line->GetNode()->Children().front()->GetRectTransform()->SizeDelta().y, before.y);
}

TEST_F(GachaEffectTest, AFailedDrawLeavesForWhereItWasChosen) {
  struct Case {
    const char* name;
    bool tutorial;
    bool special;
    const char* to;
  };
  // A special draw goes back to the scene it was opened from, here "Home"; the other two change to
  // "Gacha".
  for (const Case& c : {Case{"draw", false, false, "Gacha"}, Case{"special", false, true, "Home"},
                        Case{"tutorial", true, false, "Gacha"}}) {
    SCOPED_TRACE(c.name);
    auto data = std::make_shared<core::SceneData>();
    data->Set("GachaId", 2);
    data->Set("GachaDetailId", c.tutorial ? 12 : 21);
    data->Set("CostItem", Entry(31, 8));
    if (c.tutorial) data->Set("Tutorial", true);
    if (c.special) data->Set("IsSpecialGacha", true);
    Arrive("Home", Records(600) + Drawn(Admiral(2)),
           nlohmann::json::object({{"System_Tutorial_Main", c.tutorial ? "20" : "210"}}));
    // The draw is lost before the server applies it, and its silent retry; the player does not reconnect.
    for (int i = 0; i < 2; ++i) server->Fault({{"kind", "close"}, {"path", "/kavro.api.Api/Batch"}});
    shell->answers = {api::testing::kQuit};
    // Silences the music of the first scene, so an empty name at the end shows that the failed
    // draw started none.
    core::SoundManager::StopBGM(0);
    engine::Forget(core::GameManager::NextScene("GachaEffect", data, core::GameManager::LoadingType::Fast));
    Until([&] { return Current() == c.to; });
    EXPECT_EQ(Current(), c.to);
    EXPECT_FALSE(shell->dialogs.empty());  // the API layer's error
    if (std::string(c.to) == "Gacha" && !c.tutorial) {
      // Only the ordinary draw hands the gacha id back; the tutorial opens the scene without one.
      EXPECT_EQ(CurrentData()->GetInt("GachaId"), 2);
    }
    if (c.tutorial) {
      EXPECT_EQ(api::DataManager::User()->Config()->GetInt("System_Tutorial_Main", 0), 10);
    }
    // The balance is what the records started with, so a lost draw costs nothing.
    EXPECT_EQ(RavEzede(), 600);
    EXPECT_EQ(Music(), "");  // no music change
  }
}

TEST_F(GachaEffectTest, TheDetailPagePictureIsSizedAndLinedByItsKind) {
  // Registers a picture of a given size at an address. The widths 400, 1000 and 300 differ, so the
  // width alone tells which one the page loaded.
  auto sprite = [this](const std::string& address, int w, int h) {
    catalog->Add(address, engine::media::AssetType::Sprite, [w, h] {
      auto texture = std::make_shared<engine::media::Texture2D>(w, h);
      return engine::media::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    });
  };
  sprite("Admiral/002/Default/UI/Standing.png", 400, 800);
  sprite("Admiral/002/Default/UI/StandingOutline.png", 400, 800);
  sprite("Battleark/002/UI/Standing.png", 1000, 500);
  sprite("Battleark/002/UI/StandingOutline.png", 1000, 500);
  sprite("Admiral/001/Default/UI/Standing.png", 300, 900);  // no line overlay
  struct Case {
    std::string drawn;
    int width;
    bool admiral;
    float scale;
    float y;
    bool lined;
  };
  // Admirals keep full size and position, while a battleark is reduced to 0.65 and moved to -66.
  // The third case has no outline picture and must do without the line.
  for (const Case& c : {Case{Admiral(2), 400, true, 1, 0, true}, Case{Battleark(2), 1000, false, 0.65f, -66, true},
                        Case{Admiral(1), 300, true, 1, 0, false}}) {
    SCOPED_TRACE(c.width);
    GachaEffectScene* g = Draw(c.drawn);
    ASSERT_TRUE(g);
    g->OnTapSkipButton();  // to the detail page
    auto* binder = g->ItemDetail->GetComponentsInChildren<gacha::gacha::GachaEffectImageBinder>(true).front();
    // The picture arrives some frames after the jump; the wait is limited to 120 frames, and the
    // assertion after it reports a picture that did not come.
    for (int f = 0; f < 120 && !binder->Picture(); ++f) Frames(1);
    ASSERT_TRUE(binder->Picture());
    EXPECT_EQ(binder->GachaEffectScene(), g);
    EXPECT_EQ(binder->Picture()->rect.width, c.width);
    EXPECT_EQ(binder->IsAdmiral, c.admiral);
    EXPECT_FLOAT_EQ(binder->GetNode()->LocalScale().x, c.scale);
    // The blur is four times the size of the picture's own scale: 4 for an admiral and 2.6 for a
    // battleark.
    EXPECT_FLOAT_EQ(binder->blur->GetNode()->LocalScale().x, c.scale * 4);
    EXPECT_FLOAT_EQ(binder->GetNode()->GetRectTransform()->AnchoredPosition().y, c.y);
    const auto& material = *binder->GetComponent<engine::ui::Image>()->material;
    EXPECT_EQ(material.GetTexture("_line") != nullptr, c.lined);
    // The outline texture is set for both kinds, but the flag is raised for a battleark alone, and
    // only if its outline exists. The grid is chosen by the same condition.
    EXPECT_EQ(material.GetFloat("_isline"), c.lined && !c.admiral ? 1.0f : 0.0f);
    const auto& grid = c.lined && !c.admiral ? binder->BattlearkGrid : binder->AdmiralGrid;
    EXPECT_EQ(material.GetTexture("_SubTex"), grid->texture);
    EXPECT_EQ(binder->LastGrid, grid);
  }
}

TEST(CameraFieldOfViewControllerTest, TheViewportKeepsSixteenByNineWithBars) {
  struct Case {
    int w, h;
    engine::Rect rect;
  };
  // At 2400x1080 a 16:9 view is 1920 wide, which is 0.8 of the screen with bars of 0.1 at the
  // sides. At 1440x1080 it is 810 high, which is 0.75 with bars of 0.125 above and below.
  for (const Case& c : {Case{1920, 1080, {0, 0, 1, 1}}, Case{2400, 1080, {0.1f, 0, 0.8f, 1}},
                        Case{1440, 1080, {0, 0.125f, 1, 0.75f}}}) {
    engine::ui::Screen::SetSize(c.w, c.h);
    const engine::Rect r = gacha::gachaeffect::CameraFieldOfViewController::Letterbox(16, 9);
    EXPECT_NEAR(r.x, c.rect.x, 1e-5) << c.w;
    EXPECT_NEAR(r.y, c.rect.y, 1e-5) << c.w;
    EXPECT_NEAR(r.width, c.rect.width, 1e-5) << c.w;
    EXPECT_NEAR(r.height, c.rect.height, 1e-5) << c.w;
  }
  // The screen size is static and would carry over into later tests.
  engine::ui::Screen::Reset();
}

class PresentationCameraTest : public engine::ui::testing::UITest {
 protected:
  // Resetting here also covers a test that stops early at a failed assertion.
  void TearDown() override {
    engine::ui::Screen::Reset();
    UITest::TearDown();
  }
};

// Turns its object a little in every frame's update, as the presentation moves its camera.
struct Turner : engine::CloneableComponent<Turner> {
  // Multiplies onto the present rotation, so the turn adds up and the camera faces another way
  // after each update.
  void Update() override { GetNode()->SetRotation(GetNode()->Rotation() * engine::Quaternion::Euler(0, 10, 5)); }
};

TEST_F(PresentationCameraTest, TheCameraKeepsItsViewEachFrameAndCardsFaceItAfterItMoved) {
  using gacha::gachaeffect::Billboard;
  using gacha::gachaeffect::CameraFieldOfViewController;
  // Narrower than 16:9, so the height of 0.75 below can be told from a full view of 1.
  engine::ui::Screen::SetSize(1440, 1080);
  engine::Node* cameraNode = engine::Node::Create("EffectCamera");
  auto* camera = cameraNode->AddComponent<engine::ui::Camera>();
  camera->orthographic = false;
  camera->isMainCamera = true;
  auto* controller = cameraNode->AddComponent<CameraFieldOfViewController>();
  ASSERT_EQ(controller->Camera.Get(), camera);
  EXPECT_NEAR(camera->rect.height, 0.75f, 1e-5);  // set as it is created
  engine::Node* card = engine::Node::Create("Card");
  card->AddComponent<Billboard>();
  cameraNode->AddComponent<Turner>();

  struct Step {
    int w, h;
    float fov;
    engine::Rect rect;
  };
  // Whatever changed the camera since, the next frame puts the view back; the screen and the
  // controller's field of view are read anew each frame.
  for (const Step& s : {Step{1920, 1080, 83.97f, {0, 0, 1, 1}}, Step{2400, 1080, 60, {0.1f, 0, 0.8f, 1}}}) {
    SCOPED_TRACE(s.w);
    engine::ui::Screen::SetSize(s.w, s.h);
    controller->Fov = s.fov;
    // Wrong values on purpose: the checks pass only if the frame writes the view again.
    camera->fieldOfView = 30;
    camera->rect = {0, 0, 0.5f, 0.5f};
    Frame();
    EXPECT_FLOAT_EQ(camera->fieldOfView, s.fov);
    EXPECT_NEAR(camera->rect.x, s.rect.x, 1e-5);
    EXPECT_NEAR(camera->rect.y, s.rect.y, 1e-5);
    EXPECT_NEAR(camera->rect.width, s.rect.width, 1e-5);
    EXPECT_NEAR(camera->rect.height, s.rect.height, 1e-5);
    // Without a real turn the next check would hold for a card that does nothing.
    EXPECT_FALSE(engine::ApproximatelySame(cameraNode->Rotation(), engine::Quaternion::Identity()));
    // The card must take the rotation after the camera's update of the same frame; copying it
    // earlier would leave it one turn behind.
    EXPECT_TRUE(engine::ApproximatelySame(card->Rotation(), cameraNode->Rotation()));
  }
}

}  // namespace
}  // namespace kavro::scenes::shop
