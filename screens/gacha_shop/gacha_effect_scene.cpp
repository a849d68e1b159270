/*
 * Sends one draw while the screen loads, then leaves the presentation to a timeline director.
 * LoadView stores the results, cuts the ten places down to them and gives the compasses their
 * items; Start then plays the timeline, or leaves when no draw came back. The director's variable
 * "i" is the shared page counter: the timeline and the skip button both move it, and
 * CurrentGachaItem reads it. The timeline and the layout reach the scene through the names given
 * in RegisterReflection. Leaving goes through End, which packs the results for the next scene and
 * lets one call through.
 */
#include "screens/gacha_shop/gacha_effect_scene.h"

#include <algorithm>
#include <set>
#include <string>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "data/user/gacha_item.h"
#include "data/user/inventory.h"
#include "engine/platform/random.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::gacha::gachaeffect {

namespace {

using core::binding::DataBinding;
using Extensions = programmable_timeline::core::extensions::PlayableDirectorExtensions;
namespace user = api::types::user;
namespace master = api::types::master;

ScreenValues EffectValues() {
  ScreenValues v;
  v.progress[0] = 10;
  v.progress[1] = 10;  // no step between the syncs
  v.progress[2] = 30;
  v.progress[3] = 50;
  v.effectScreen = true;
  v.music = "";  // chosen by the number of results
  return v;
}

// A variable that holds another type than int32 reads as 0, so Index() then points at the first
// result.
int32_t IntOf(const programmable_timeline::core::program::VariableValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  return 0;
}

// Scans the master list for the id and gives null when the master data, its table or the row is
// absent, so callers must test the result.
std::shared_ptr<master::Gacha> MasterGacha(int32_t id) {
  auto m = api::DataManager::Master();
  if (!m || !m->Gachas()) return nullptr;
  for (const auto& g : m->Gachas()->Items())
    if (g && g->Id() == id) return g;
  return nullptr;
}

// The oneof case tells which id of the result is meaningful, so it is checked before AdmiralId()
// or BattlearkId() is read.
bool AdmiralCase(const user::GachaItem& item) {
  return item.GachaItemCase() == user::GachaItem::GachaItemOneofCase::AdmiralId;
}
bool BattlearkCase(const user::GachaItem& item) {
  return item.GachaItemCase() == user::GachaItem::GachaItemOneofCase::BattlearkId;
}

std::string WithPng(const std::string& name) { return name.find('.') == std::string::npos ? name + ".png" : name; }

// Takes the name by value: the coroutine may suspend while the sprite loads, and callers pass a
// temporary string that would be gone by then.
engine::Task<engine::media::SpritePtr> GetStandImage(std::string name) {
  if (name.empty()) co_return nullptr;
  co_return co_await core::Services().LoadSprite(WithPng(name));
}

}  // namespace

GachaEffectScene::GachaEffectScene() : ScreenSkeleton(EffectValues()) {}

// The function-local static runs the lambda on the first call, and later calls do nothing. The
// strings are the names that the timeline and layout use, so a renamed method has to keep its
// string here.
void GachaEffectScene::RegisterReflection() {
  static const bool once = [] {
    CompassItem::RegisterReflection();
    engine::reflect::Register<GachaEffectScene>(kTypeName)
        .Base<core::SceneBehaviour>()
        .Field("GachaId", &GachaEffectScene::GachaId)
        .Field("Tutorial", &GachaEffectScene::Tutorial)
        .Property("CurrentGachaItem", [](GachaEffectScene& s) { return s.CurrentGachaItem(); })
        .Method("OnTapSkipButton", &GachaEffectScene::OnTapSkipButton)
        .Method("EndGachaEffect", &GachaEffectScene::EndGachaEffect)
        .Method("LookAt", &GachaEffectScene::LookAt)
        .Method("RarityChangeEffect", &GachaEffectScene::RarityChangeEffect)
        .Method("PlaySe", &GachaEffectScene::PlaySe)
        .Method("PlaySe0", &GachaEffectScene::PlaySe0)
        .Method("OutlineActive", &GachaEffectScene::OutlineActive)
        .Method("OutlineInActive", &GachaEffectScene::OutlineInActive)
        .Method("Notify", &GachaEffectScene::Notify);
    return true;
  }();
  (void)once;
}

// Looks the component up while the cached reference is empty and keeps it afterwards; ReleaseAsync
// empties it again.
engine::timeline::Director* GachaEffectScene::PlayableDirector() {
  if (!_playableDirector) _playableDirector = GetComponent<engine::timeline::Director>();
  return _playableDirector.Get();
}

int32_t GachaEffectScene::Index() { return IntOf(Extensions::Get(PlayableDirector(), "i")); }

// The negative check has to come before the cast, since -1 as size_t would be huge and pick the
// last result. With 2 results, "i" = 2 still gives the second one, which matters because "i"
// passes the last page when the loop ends.
GachaEffectScene::Item GachaEffectScene::CurrentGachaItem() {
  if (GachaItems.empty()) return nullptr;
  const int32_t i = Index();
  if (i < 0) return GachaItems.front();
  return static_cast<size_t>(i) >= GachaItems.size() ? GachaItems.back() : GachaItems[static_cast<size_t>(i)];
}

// --- the draw

engine::Task<bool> GachaEffectScene::LoadView(core::SceneState& state) {
  // One draw per screen: a second send would draw and pay again.
  if (_drawSent) co_return false;
  // Set before the first co_await, so a second call that comes in while the request is pending is
  // turned away too.
  _drawSent = true;
  if (state.Data) {
    GachaId = state.Data->GetInt("GachaId", 0);
    GachaDetailId = state.Data->GetInt("GachaDetailId", 0);
    CostItem = state.Data->Get<std::shared_ptr<user::Inventory>>("CostItem", nullptr);
    Tutorial = state.Data->GetBool("Tutorial", false);
    _isSpecialGacha = state.Data->GetBool("IsSpecialGacha", false);
  }
  auto player = api::DataManager::User();
  // The ids are copied before the request goes out. IsOwned and UnknownAdmirals need to know what
  // the player had before this draw, and afterwards the unlock record may already hold the new
  // units.
  UnlockAdmiralIdList.clear();
  UnlockBattlearkIdList.clear();
  if (player && player->Unlock()) {
    for (const auto& a : player->Unlock()->Admiral())
      if (a) UnlockAdmiralIdList.push_back(a->Id());
    for (const auto& b : player->Unlock()->Battleark())
      if (b) UnlockBattlearkIdList.push_back(b->Id());
  }

  user::GachaRequest request;
  request.SetId(GachaDetailId);
  request.SetCost(CostItem ? CostItem->Id() : 0);
  const bool tutorial = Tutorial;
  // The lambda captures copies of the request and the flag, not the scene, so building the call
  // does not depend on the scene's later state.
  api::DataManager::BatchFunction draw = [request, tutorial](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{tutorial ? c.ActionInitGachaStartAsync(request)
                                                    : c.ActionGachaAsync(request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(draw);
  if (!result) co_return false;
  // Start reads this flag. The early return above leaves it false, which sends the player back
  // instead of playing the timeline.
  _drawn = true;

  player = api::DataManager::User();
  GachaItems.clear();
  if (player && player->UserApiResponse() && player->UserApiResponse()->Gacha())
    GachaItems = player->UserApiResponse()->Gacha()->Items();
  // Tutorial draws reserve no voices and log nothing. This has to follow the filling of
  // GachaItems, which both the loop and LogDraw walk through.
  if (!Tutorial) {
    for (const auto& item : GachaItems)
      if (item && AdmiralCase(*item))
        user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(item->AdmiralId(), user::VoiceRecord::CreateGachaRecord());
    LogDraw();
  }
  // Caps the places, not the results: with 12 results _gachaTimes is 10 while GachaItems keeps all
  // 12 for the analytics and the next scene.
  _gachaTimes = static_cast<int32_t>(std::min<size_t>(GachaItems.size(), kPlaces));

  // The longer track belongs to a full set of ten places; 4 results get "M54short", 12 results
  // count as ten.
  auto clip = co_await LoadBgmAudioClip(_gachaTimes == kPlaces ? "M54" : "M54short", true);
  core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);

  // The places beyond the results go, cards with their compasses.
  for (int index = kPlaces - 1; index >= _gachaTimes; --index)
    for (engine::Node* parent : {CompassItems.Get(), Cards.Get()}) {
      if (!parent) continue;
      // Going from the highest index down keeps the lower indexes right even if a destroyed child
      // leaves the list at once. With 4 results the indexes 9 to 4 go.
      auto children = parent->Children();
      if (static_cast<size_t>(index) < children.size()) engine::Object::Destroy(children[static_cast<size_t>(index)]);
    }
  std::vector<CompassItem*> compasses;
  if (engine::Node* root = CompassItems.Get())
    for (CompassItem* c : root->GetComponentsInChildren<CompassItem>(true)) {
      // A destroyed node can still be found here, as destruction is only pending. The mark sits on
      // the place itself, which may be a parent of the compass, so the walk goes up to the root.
      bool removed = false;
      for (engine::Node* n = c->GetNode(); n && n != root; n = n->Parent()) removed = removed || n->IsDestroyPending();
      if (!removed) compasses.push_back(c);
    }
  std::vector<engine::reflect::Value> bound;
  for (size_t i = 0; i < compasses.size(); ++i) {
    CompassItem* c = compasses[i];
    if (static_cast<int32_t>(i) < _gachaTimes) {
      // In range because _gachaTimes is at most GachaItems.size(). Compasses take the results in
      // the order in which they were found.
      c->GachaItem = GachaItems[i];
      // An empty result counts as rarity 0 and so does not qualify for the change effect.
      const int32_t rarity = c->GachaItem ? c->GachaItem->Rarity() : 0;
      // One presentation-random draw per compass that may change.
      c->IsChangeRarityEffect = (rarity == 4 || rarity == 5) && engine::platform::Random::Range(0, 9) == 0;
      c->Index = static_cast<int32_t>(i);
    }
    bound.push_back(engine::reflect::Ref(*c));
  }
  DataBinding::Set("CompassItems", engine::reflect::Value::List(std::move(bound)));
  co_await Process(70);
  co_await PreloadStandImages();
  // Comes last, when the results, the compasses and the images are in place, so bindings refreshed
  // here read the finished state.
  DataBinding::Notify("User");
  DataBinding::Notify("Scene");
  co_return true;
}

// Logs the payment first, then the units received. The payment is skipped if the gacha, its
// matching detail or the cost item cannot be found; the units are logged all the same.
void GachaEffectScene::LogDraw() const {
  auto gacha = MasterGacha(GachaId);
  if (gacha) {
    std::shared_ptr<master::GachaDetail> detail;
    int64_t amount = 0;
    // The amount follows from which detail was drawn, not from the number of results: a match with
    // Detail10 logs 10 even if 12 results came back.
    if (gacha->Detail1() && gacha->Detail1()->Id() == GachaDetailId) {
      detail = gacha->Detail1();
      amount = 1;
    } else if (gacha->Detail10() && gacha->Detail10()->Id() == GachaDetailId) {
      detail = gacha->Detail10();
      amount = 10;
    }
    auto item = CostItem ? user::MasterItemOf(*CostItem) : nullptr;
    if (item && detail) core::Analytics::Gacha(*detail, *item, amount);
  }
  auto player = api::DataManager::User();
  if (!player) return;
  for (const auto& result : GachaItems) {
    if (!result) continue;
    if (AdmiralCase(*result)) {
      // Looked up by the id of the player's own unit, not by the master id, so the user data must
      // already contain the draw.
      auto unit = player->Admirals() ? (*player->Admirals())[result->UserAdmiralId()] : nullptr;
      if (unit) core::Analytics::GetAdmiral(*unit, "Gacha");
    } else if (BattlearkCase(*result)) {
      auto unit = player->Battlearks() ? (*player->Battlearks())[result->UserBattlearkId()] : nullptr;
      if (unit) core::Analytics::GetBattleark(*unit, "Gacha");
    }
  }
}

// Starts three loads per result and waits for them together. A result drawn twice is loaded and
// kept twice, and ReleaseAsync gives back one sprite per entry.
engine::Task<void> GachaEffectScene::PreloadStandImages() {
  std::vector<engine::Task<engine::media::SpritePtr>> loads;
  for (const auto& result : GachaItems) {
    if (!result) continue;
    std::string p;
    if (AdmiralCase(*result)) {
      if (auto a = user::AdmiralOf(*result)) p = a->ImageId();
    } else if (auto b = user::BattlearkOf(*result)) {
      p = b->ImageId();
    }
    if (p.empty()) {
      core::Debug::LogWarning("GachaEffect: no master row for a result");
      continue;
    }
    // The parts are joined without a separator, so the image id must end in its own slash:
    // "Admiral/002/Default/" gives "Admiral/002/Default/UI/Standing.png".
    for (const char* kind : {"UI/Standing", "UI/StandingBlur", "UI/StandingOutline"})
      loads.push_back(GetStandImage(p + kind));
  }
  auto sprites = co_await engine::WhenAll(std::move(loads));
  for (auto& s : sprites)
    if (s) _standImages.push_back(std::move(s));
}

// --- the presentation

void GachaEffectScene::Start() {
  if (!_drawn) {
    engine::Forget(LeaveAfterFailedDraw());
    return;
  }
  StartGachaEffect();
}

void GachaEffectScene::StartGachaEffect() {
  engine::timeline::Director* director = PlayableDirector();
  if (!director) return;
  // Variable and mutes are set before Play() so that the first frame already has them. One result
  // leaves the "Once" tracks sounding and mutes "TenTimes"; any other number does the reverse.
  Extensions::Set(director, "GachaTimes", _gachaTimes);
  Extensions::SetMute(director, "Compass/Once/*", _gachaTimes != 1);
  Extensions::SetMute(director, "Compass/TenTimes/*", _gachaTimes == 1);
  director->Play();
}

engine::Task<void> GachaEffectScene::LeaveAfterFailedDraw() {
  // Start can run while this screen is still being opened, so the next scene change waits until
  // that loading is over.
  co_await engine::WaitUntil([] { return !core::GameManager::IsLoading(); });
  if (_isSpecialGacha) {
    co_await core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast);
    co_return;
  }
  // Awaited before the change, so the tutorial step is already stored when the next scene opens.
  if (Tutorial) co_await user::Config::SetTutorialMain(10);
  auto data = std::make_shared<core::SceneData>();
  if (!Tutorial) data->Set("GachaId", GachaId);
  co_await core::GameManager::ChangeScene("Gacha", data, core::GameManager::LoadingType::Fast);
}

std::vector<CompassItem*> GachaEffectScene::ActiveCompasses() const {
  engine::Node* root = CompassItems.Get();
  return root ? root->GetComponentsInChildren<CompassItem>(false) : std::vector<CompassItem*>{};
}

// Numbers start at 1 and count active compasses, so hidden ones shift the numbering. Zero,
// negative and too large numbers do nothing; the test against 1 comes before the cast to an
// unsigned type.
void GachaEffectScene::LookAt(int32_t targetNum) {
  auto compasses = ActiveCompasses();
  if (targetNum >= 1 && static_cast<size_t>(targetNum) <= compasses.size()) compasses[targetNum - 1]->LookAt();
}

void GachaEffectScene::RarityChangeEffect(int32_t targetNum) {
  auto compasses = ActiveCompasses();
  if (targetNum >= 1 && static_cast<size_t>(targetNum) <= compasses.size())
    compasses[targetNum - 1]->RarityChangeEffect();
}

void GachaEffectScene::PlaySe(std::string seType) {
  engine::Forget(core::SoundManager::PlaySystemSE("SE/" + seType + ".wav", -1, 1));
}

// Uses channel 0, the one End() stops, so a sound started here does not run on into the next
// scene.
void GachaEffectScene::PlaySe0(std::string seType) {
  engine::Forget(core::SoundManager::PlaySystemSE("SE/" + seType + ".wav", 0, 1));
}

void GachaEffectScene::OutlineActive() {
  for (const auto& o : AdmiralNameOutlines)
    if (auto* outline = o.Get()) outline->SetEnabled(true);
}

void GachaEffectScene::OutlineInActive() {
  for (const auto& o : AdmiralNameOutlines)
    if (auto* outline = o.Get()) outline->SetEnabled(false);
}

void GachaEffectScene::Notify() { DataBinding::Notify("Scene"); }

// --- skip and end

bool GachaEffectScene::IsOwned(const Item& item) const {
  if (!item) return false;
  auto has = [](const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  if (AdmiralCase(*item)) return item->Rarity() <= 3 && has(UnlockAdmiralIdList, item->AdmiralId());
  if (BattlearkCase(*item)) return has(UnlockBattlearkIdList, item->BattlearkId());
  return false;
}

void GachaEffectScene::OnTapSkipButton() {
  engine::timeline::Director* director = PlayableDirector();
  if (!ItemDetail || !ItemDetail->ActiveInHierarchy()) {
    Extensions::Jump(director, "ItemDetail");
    return;
  }
  int32_t k = Index() + 1;
  // CurrentGachaItem reads "i" back from the director, so the variable has to move before the
  // result is checked. With 10 results, "i" at 2 and owned results at 3 and 4, the loop stops at
  // 5.
  Extensions::Set(director, "i", k);
  while (k < _gachaTimes && IsOwned(CurrentGachaItem())) {
    k = Index() + 1;
    if (k < _gachaTimes) Extensions::Set(director, "i", k);
  }
  // Reached with k at 10 when the remaining results of ten are all owned; the loop does not write
  // that 10, so "i" stays on the last result.
  if (k >= _gachaTimes) {
    EndGachaEffect();
  } else {
    Extensions::Jump(director, "ItemDetail");
  }
}

// Goes through all results, also those beyond the ten places, and keeps the order of the draw. The
// set lets the first result of an admiral in and drops repeats.
std::vector<GachaEffectScene::Item> GachaEffectScene::UnknownAdmirals() const {
  std::vector<Item> out;
  std::set<int32_t> seen;
  for (const auto& item : GachaItems) {
    if (!item) continue;
    auto admiral = user::AdmiralOf(*item);
    if (!admiral || admiral->ExpItem() != master::ExpItem::Normal) continue;
    const int32_t id = admiral->Id();
    if (std::find(UnlockAdmiralIdList.begin(), UnlockAdmiralIdList.end(), id) != UnlockAdmiralIdList.end()) continue;
    if (seen.insert(id).second) out.push_back(item);
  }
  return out;
}

void GachaEffectScene::EndGachaEffect() { engine::Forget(End()); }

engine::Task<void> GachaEffectScene::End() {
  if (_isEndGacha) {
    core::Debug::LogError("EndGachaEffectが複数回呼ばれています。");
    co_return;
  }
  // Set before the co_await, so a skip tap and the timeline's own end cannot both change the
  // scene.
  _isEndGacha = true;
  std::vector<Item> unknown = UnknownAdmirals();
  core::SoundManager::StopSystemSE(0);
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", GachaId);
  data->Set("CostItem", CostItem);
  data->Set("GachaItems", GachaItems);
  data->Set("Tutorial", Tutorial);
  data->Set("UnknownAdmirals", unknown);
  data->Set("IsSpecialGacha", _isSpecialGacha);
  // A tutorial draw goes straight to the result list, even when it holds new admirals.
  const char* address = !Tutorial && !unknown.empty() ? "SelfIntroduction" : "GachaResult";
  co_await core::GameManager::ChangeScene(address, data, core::GameManager::LoadingType::Fast, false);
}

engine::Task<void> GachaEffectScene::ReleaseAsync() {
  _playableDirector.Reset();
  // Gives back what PreloadStandImages kept; clearing the list afterwards keeps a repeated call
  // from releasing a sprite twice.
  for (const auto& s : _standImages) core::Services().ReleaseSprite(s);
  _standImages.clear();
  co_await ScreenSkeleton::ReleaseAsync();
}

}  // namespace kavro::scenes::gacha::gachaeffect
