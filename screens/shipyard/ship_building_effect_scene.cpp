/*
 * Runs the presentation and decides which screen follows it. Loading starts the timeline and takes
 * the received item from the scene data; the timeline then calls back by name for sounds, compass
 * effects and the end. The skip button and the timeline share one ending, which a flag keeps from
 * running twice.
 */
#include "screens/shipyard/ship_building_effect_scene.h"

#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/sound_manager.h"
#include "screens/training/training_rules.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::shipyard::shipbuildingeffect {

namespace {

using gacha::gachaeffect::CompassItem;

ScreenValues EffectValues() {
  ScreenValues v;
  v.effectScreen = true;
  v.music = "M54short";
  return v;
}

}  // namespace

ShipBuildingEffectScene::ShipBuildingEffectScene() : ScreenSkeleton(EffectValues()) {}

void ShipBuildingEffectScene::RegisterReflection() {
  static const bool once = [] {
    using S = ShipBuildingEffectScene;
    // The timeline's clips find these methods by their text names, so a rename here needs the same
    // change in the layout's signals.
    engine::reflect::Register<S>(kTypeName)
        .Base<core::SceneBehaviour>()
        .Field("ResultItem", &S::ResultItem)
        .Method("OnTapSkipButton", &S::OnTapSkipButton)
        .Method("EndShipBuildingEffect", &S::EndShipBuildingEffect)
        .Method("LookAt", [](S& s, int32_t n) { s.LookAt(n); })
        .Method("RarityChangeEffect", [](S& s, int32_t n) { s.RarityChangeEffect(n); })
        .Method("PlaySe", [](S& s, std::string se) { s.PlaySe(std::move(se)); });
    CompassItem::RegisterReflection();
    return true;
  }();
  (void)once;
}

engine::Task<bool> ShipBuildingEffectScene::LoadView(core::SceneState& state) {
  StartShipBuildingEffect();
  // Without scene data or an item this stays null and the load still succeeds; the presentation
  // then ends by going back.
  ResultItem = state.Data ? state.Data->Get<std::shared_ptr<api::types::user::GachaItem>>("GachaItem", nullptr) : nullptr;
  core::binding::DataBinding::Notify("User");
  co_return true;
}

// Looked up on first use and again whenever the cached reference is empty; null when the node has
// no director.
engine::timeline::Director* ShipBuildingEffectScene::PlayableDirector() {
  if (!_playableDirector) _playableDirector = GetComponent<engine::timeline::Director>();
  return _playableDirector.Get();
}

void ShipBuildingEffectScene::StartShipBuildingEffect() {
  // Told to play at the end of the load and again when the screen shows: each call starts the
  // presentation over, so it runs once, from its beginning.
  if (auto* director = PlayableDirector()) {
    director->SetTime(0);
    director->Play();
  }
}

void ShipBuildingEffectScene::Start() { StartShipBuildingEffect(); }

// The detail card binds to paths under "Scene", while the load notifies only "User"; this refresh
// is what brings the item's name and picture to it.
void ShipBuildingEffectScene::Update() { core::binding::DataBinding::Notify("Scene"); }

engine::Task<void> ShipBuildingEffectScene::ReleaseAsync() {
  _playableDirector.Reset();
  co_await ScreenSkeleton::ReleaseAsync();
}

std::vector<CompassItem*> ShipBuildingEffectScene::ActiveCompasses() const {
  std::vector<CompassItem*> out;
  if (engine::Node* parent = CompassItems.Get()) {
    for (CompassItem* c : parent->GetComponentsInChildren<CompassItem>(false)) out.push_back(c);
  }
  return out;
}

// Numbers start at 1 and count active compasses only: with one active, 1 gives index 0, while 0, 2
// and -1 give null. Hiding a compass shifts the numbers of those after it.
CompassItem* ShipBuildingEffectScene::Compass(int32_t targetNum) const {
  auto compasses = ActiveCompasses();
  if (targetNum < 1 || targetNum > static_cast<int32_t>(compasses.size())) return nullptr;
  return compasses[static_cast<size_t>(targetNum - 1)];
}

void ShipBuildingEffectScene::LookAt(int32_t targetNum) {
  if (auto* c = Compass(targetNum)) c->LookAt();
}

void ShipBuildingEffectScene::RarityChangeEffect(int32_t targetNum) {
  if (auto* c = Compass(targetNum)) c->RarityChangeEffect();
}

void ShipBuildingEffectScene::PlaySe(std::string seType) {
  // "main_SE024" becomes "SE/main_SE024.wav"; the sound is started without waiting for it.
  engine::Forget(core::SoundManager::PlaySystemSE("SE/" + seType + ".wav", -1, 1));
}

void ShipBuildingEffectScene::OnTapSkipButton() {
  // Once the page shows, whether by a skip or by the timeline itself, a tap ends the screen. An
  // earlier tap only jumps ahead, and the timeline plays on from the label.
  if (ItemDetail && ItemDetail->ActiveInHierarchy()) {
    EndShipBuildingEffect();
    return;
  }
  programmable_timeline::core::extensions::PlayableDirectorExtensions::Jump(PlayableDirector(), "ItemDetail");
}

void ShipBuildingEffectScene::EndShipBuildingEffect() {
  // A skip ends the presentation and its timeline reaches its own end later: the end runs once.
  if (_ended) return;
  // Set before the scene change, which is not awaited, so a second call arriving meanwhile does
  // nothing.
  _ended = true;
  // A missing item or an id the player does not hold has no detail to open, so both fall through
  // to going back.
  if (ResultItem && training::FindBattleark(ResultItem->UserBattlearkId())) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("BattlearkId", ResultItem->UserBattlearkId());
    engine::Forget(core::GameManager::ChangeScene("BattlearkDetail", data, core::GameManager::LoadingType::Fast, false));
    return;
  }
  engine::Forget(core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast));
}

}  // namespace kavro::scenes::shipyard::shipbuildingeffect
