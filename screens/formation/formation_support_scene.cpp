/*
 * Lets the player pick the support unit that joins a sortie. Loading reads the deck and stage from
 * the parameter bag, fills the candidates from the stage's NPCs or else from the server, and sorts
 * them into faction lists. A tapped list item reaches `Select`, which publishes the candidate and
 * shows its detail; deciding then carries it on to the formation screen or back to the screen that
 * asked for a change. The bag is shared state: it remembers the candidate across a visit to a
 * detail screen, so `Load` has to run before `Start` looks for it.
 */
#include "screens/formation/formation_support_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "google/protobuf/empty.msg.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "screens/formation/scene_keys.h"
#include "shell/menu.h"

namespace kavro::scenes::formation::support {

using core::binding::DataBinding;

namespace {

ScreenValues SupportValues() {
  ScreenValues v;
  v.title = "サポート編成";
  v.subTitle = "SUPPORT FORMATION";
  v.menu = 1;
  return v;
}

int32_t TutorialMain() {
  auto user = api::DataManager::User();
  return user && user->Config() ? user->Config()->GetInt("System_Tutorial_Main", 0) : 0;
}

// A candidate without an admiral belongs to no faction and therefore appears only in the full
// list.
bool HasFaction(const FormationSupportScene::SupportPtr& s, api::types::master::TagType tag) {
  const auto& pair = s ? s->All() : nullptr;
  if (!pair || !pair->Admiral()) return false;
  const auto& tags = pair->Admiral()->Master()->Faction();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

FormationSupportScene::FormationSupportScene() : ScreenSkeleton(SupportValues()) {}

void FormationSupportScene::RegisterReflection() {
  // The static initialiser makes the registration run once, however often this is called. The
  // registry is given the strings, so renaming a member in C++ alone does not change the name it
  // is looked up by.
  static const bool once = [] {
    engine::reflect::Register<FormationSupportScene>("Kavro.Scenes.Formation.Support.FormationSupportScene")
        .Base<core::SceneBehaviour>()
        .Field("AllSupports", &FormationSupportScene::AllSupports)
        .Field("FactionAllSupports", &FormationSupportScene::FactionAllSupports)
        .Field("FactionElectSupports", &FormationSupportScene::FactionElectSupports)
        .Field("FactionEndSupports", &FormationSupportScene::FactionEndSupports)
        .Field("SelectedSupport", &FormationSupportScene::SelectedSupport)
        .Field("SelectedSupportUser", &FormationSupportScene::SelectedSupportUser)
        .Field("IsNpc", &FormationSupportScene::IsNpc)
        .Field("OrderBy", &FormationSupportScene::OrderBy)
        .Field("OrderDirection", &FormationSupportScene::OrderDirection)
        .Field("FilterBy", &FormationSupportScene::FilterBy)
        .Field("AheadIds", &FormationSupportScene::AheadIds)
        .Method("AdmiralDetailTap", &FormationSupportScene::AdmiralDetailTap)
        .Method("BattlearkDetailTap", &FormationSupportScene::BattlearkDetailTap)
        .Method("SupportDecision", &FormationSupportScene::SupportDecision)
        .Method("Back", &FormationSupportScene::Back)
        .Method("AllListScrollTop", &FormationSupportScene::AllListScrollTop)
        .Method("FactionAllListScrollTop", &FormationSupportScene::FactionAllListScrollTop)
        .Method("FactionElectListScrollTop", &FormationSupportScene::FactionElectListScrollTop)
        .Method("FactionEndListScrollTop", &FormationSupportScene::FactionEndListScrollTop);
    return true;
  }();
  (void)once;
}

engine::Task<void> FormationSupportScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  try {
    co_await SyncWithProgress(*this, 20, 50, 80);
    core::Services().BindScene(this);
    co_await Process(100);
    SetHeader(Values().title, Values().subTitle, Values().menu);
    co_await game::Menu::SetEnableOnShell(true, false, false);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

engine::Task<void> FormationSupportScene::LoadAsync(core::SceneState& state) {
  co_await core::SceneBehaviour::LoadAsync(state);
  try {
    co_await Load(state);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

// Rebuilds the screen from its bag on each load, including a return from a detail screen. Values
// absent from the bag fall back to defaults: the deck number to the profile's active deck, or to 1
// without a profile, and the stage to 16.
engine::Task<void> FormationSupportScene::Load(core::SceneState& state) {
  if (TutorialMain() >= 210) {
    auto clip = co_await core::SceneBehaviour::LoadBgmAudioClip("M03", true);
    core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  }
  if (!state.Data) state.Data = std::make_shared<core::SceneData>();
  // This is the same object as the state's bag, not a copy, so what `UnloadAsync` writes into it
  // can be read here on the next load.
  _own = state.Data;
  core::SceneData& data = *state.Data;
  auto user = api::DataManager::User();
  const int active = user && user->Profile() ? user->Profile()->ActiveDeckNo() : 1;
  DeckNo = data.GetInt("DeckNo", active);
  _deck = user && user->Decks() ? (*user->Decks())[DeckNo] : nullptr;
  StageNo = data.GetInt("Stage", 16);
  Type = keys::Typed<StageStoryType>(data, "Type").value_or(StageStoryType::StoryBattle);
  Stage = nullptr;
  if (auto master = api::DataManager::Master(); master && master->Stages())
    for (const auto& row : master->Stages()->Items())
      if (row && row->Id() == StageNo) {
        Stage = row;
        break;
      }
  // The stage row decides where the candidates come from, so without it the load stops here.
  if (!Stage) {
    core::Debug::LogError("Stage Error");
    co_return;
  }
  // Both keys must be present, as `UnloadAsync` writes them together. They are removed once read,
  // so the remembered candidate is restored for one return only.
  if (data.Exist("SupportKey") && data.Exist("SupportUserName")) {
    _lastSelectedSupportKey = data.GetLong("SupportKey", 0);
    _lastSelectedSupportUserName = data.GetString("SupportUserName", "");
    data.Remove("SupportKey");
    data.Remove("SupportUserName");
  }
  AllSupports.clear();
  AheadIds = {-1};
  // A stage that names NPCs offers only those; the server is asked for player supports only when
  // the NPC list is empty.
  if (Stage->Npc().empty()) {
    IsNpc = false;
    co_await UserSupportListCreate();
  } else {
    IsNpc = true;
    NpcSupportListCreate(Stage->Npc());
  }
  FactionAllSupports.clear();
  FactionElectSupports.clear();
  FactionEndSupports.clear();
  using api::types::master::TagType;
  // The tests are independent, so an admiral with two of these tags puts the same shared record
  // into two lists. `AllSupports` keeps every candidate.
  for (const auto& s : AllSupports) {
    if (HasFaction(s, TagType::FactionAll)) FactionAllSupports.push_back(s);
    if (HasFaction(s, TagType::FactionElect)) FactionElectSupports.push_back(s);
    if (HasFaction(s, TagType::FactionEnd)) FactionEndSupports.push_back(s);
  }
  for (auto& list : SortableRepeaters)
    if (list) list->IsInitialize = true;
  // Sent after all four lists are filled, so views that read them on this notice get the
  // candidates of this load.
  DataBinding::Notify("Scene");
  // The scene plays only at step 40 and its exit callback stores step 50, so a later load does not
  // play it again.
  if (TutorialMain() == 40) {
    std::function<engine::Task<void>()> exit = []() -> engine::Task<void> {
      co_await api::types::user::Config::SetTutorialMain(50);
    };
    co_await core::GameManager::LoadADVScene("tutorial5", "", std::nullopt, exit, nullptr, false, nullptr);
  }
}

// The batch result is used only as a success check; the supports themselves are read from the
// user's API response. A failed call leaves the candidate list empty and the screen still loads.
engine::Task<void> FormationSupportScene::UserSupportListCreate() {
  api::DataManager::BatchFunction call = [](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.GetUserSupportAsync(kavro::wkt::Empty())};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  auto user = api::DataManager::User();
  auto response = user ? user->UserApiResponse() : nullptr;
  if (response && response->Supports())
    for (const auto& s : response->Supports()->Items())
      if (s) AllSupports.push_back(s);
}

// Candidates follow the order of the stage's ids. Ids without a master row are skipped and repeats
// are kept: 7, 99, 7 with no row for 99 gives two supports, both made from row 7.
void FormationSupportScene::NpcSupportListCreate(const std::vector<int32_t>& npcIds) {
  auto master = api::DataManager::Master();
  if (!master || !master->Npc()) return;
  for (int32_t id : npcIds) {
    std::shared_ptr<api::types::master::NPC> row;
    for (const auto& n : master->Npc()->Items())
      if (n && n->Id() == id) {
        row = n;
        break;
      }
    if (row) AllSupports.push_back(row->CreateNpcSupport());
  }
}

void FormationSupportScene::Start() {
  ScreenSkeleton::Start();
  // Looks for the candidate remembered before a detail screen; key and user name must both match.
  // Key 0 with an empty name means nothing was remembered and is excluded, so that such a record
  // is not selected by accident. Without a match the normal entry animation plays.
  for (const auto& s : AllSupports)
    if (s->GetKey() == _lastSelectedSupportKey && s->UserName() == _lastSelectedSupportUserName &&
        !(_lastSelectedSupportKey == 0 && _lastSelectedSupportUserName.empty())) {
      Select(s, true);
      return;
    }
  Trigger("Move");
}

void FormationSupportScene::Trigger(const char* name) {
  if (FormationSupportAnimator) FormationSupportAnimator->SetTrigger(name);
}

// The support record is wrapped in a unit so the detail view can bind to it like a deck unit. A
// record without a pair gives a unit with both sides null. `immediately` is for restoring a
// selection and uses the "ShowDetail" trigger instead of the one for a tap.
void FormationSupportScene::Select(SupportPtr supportUser, bool immediately) {
  if (!supportUser) return;
  SelectedSupportUser = supportUser;
  SelectedSupport = std::make_shared<api::types::user::Unit>(-1, -1, _deck);
  const auto& pair = supportUser->All();
  SelectedSupport->Admiral = pair ? pair->Admiral() : nullptr;
  SelectedSupport->Battleark = pair ? pair->Battleark() : nullptr;
  DataBinding::Set("SelectedSupportUser", SelectedSupportUser, false);
  DataBinding::Set("SelectedSupport", SelectedSupport, false);
  Trigger(immediately ? "ShowDetail" : "Support");
}

void FormationSupportScene::AdmiralDetailTap() { engine::Forget(DetailTap("AdmiralDetail")); }
void FormationSupportScene::BattlearkDetailTap() { engine::Forget(DetailTap("BattlearkDetail")); }

engine::Task<void> FormationSupportScene::DetailTap(const char* scene) {
  // Set before the scene change, because `UnloadAsync` reads it to decide whether the candidate
  // must be remembered.
  _isDetail = true;
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  auto data = std::make_shared<core::SceneData>();
  data->Set("SupportUnit", SelectedSupport);
  co_await core::GameManager::NextScene(scene, data, core::GameManager::LoadingType::Fast);
}

// Only leaving for a detail screen stores the candidate. The key and name are stored rather than
// the record, since the next load builds its candidate list anew and has to find the match in it.
engine::Task<void> FormationSupportScene::UnloadAsync() {
  if (_isDetail && SelectedSupportUser)
    if (auto own = _own) {
      own->Set("SupportKey", SelectedSupportUser->GetKey());
      own->Set("SupportUserName", SelectedSupportUser->UserName());
    }
  co_await ScreenSkeleton::UnloadAsync();
}

void FormationSupportScene::SupportDecision() {
  // Nothing is confirmed while no candidate is shown: the formation would get no support.
  if (!SelectedSupport || !SelectedSupportUser) {
    engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1));
    return;
  }
  engine::Forget(Decide());
}

// A "SupportChange" entry in the bag means another screen asked for a replacement, so only the
// support and type go back to it. Otherwise this is the way into a battle, and the formation
// screen is opened with the deck, the stage and `BattleStart` set.
engine::Task<void> FormationSupportScene::Decide() {
  // Must be set before `BackScene`: the candidate is still selected then, and `PrepareChangeScene`
  // would otherwise take the change for a back press and refuse it.
  _isDecision = true;
  auto own = _own;
  auto data = std::make_shared<core::SceneData>();
  if (own && own->Exist("SupportChange")) {
    data->Set("SupportUser", SelectedSupportUser);
    data->Set("Type", Type);
    co_await core::GameManager::BackScene(data, core::GameManager::LoadingType::Fast);
    co_return;
  }
  data->Set("DeckNo", DeckNo);
  data->Set("Stage", StageNo);
  data->Set("SupportUser", SelectedSupportUser);
  data->Set("BattleStart", true);
  data->Set("Type", Type);
  co_await core::GameManager::NextScene("Formation", data, core::GameManager::LoadingType::Fast);
}

// The first back press with a candidate shown only closes the detail: the change is refused and
// `Release` clears the selection. With nothing selected, the next back press leaves the screen.
engine::Task<bool> FormationSupportScene::PrepareChangeScene(core::ChangeSceneType type, std::string address) {
  (void)address;
  if (type == core::ChangeSceneType::Back && !_isDecision && SelectedSupport) {
    engine::Forget(Release());
    co_return false;
  }
  co_return true;
}

engine::Task<void> FormationSupportScene::Release() {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE004.wav", -1, 1);
  SelectedSupport = nullptr;
  Trigger("Back");
}

void FormationSupportScene::Back() { SelectedSupport = nullptr; }

// The animation plays only if the tab is the selected one, but the list scrolls to its top either
// way, as a normalized position of 1 is the top. With tab 2 selected, `Tab(2, ...)` does both and
// `Tab(3, ...)` only scrolls list 3.
void FormationSupportScene::Tab(int id, const char* trigger, engine::ui::ScrollRect* list) {
  if (ListSelector && !ListSelector->SelectedIds.empty() && ListSelector->SelectedIds.front() == id) Trigger(trigger);
  if (list) list->SetVerticalNormalizedPosition(1);
}

// The ids 1 to 4 here must match the ids of the items in `ListSelector`, or the tab's animation is
// not triggered.
void FormationSupportScene::AllListScrollTop() { Tab(1, "All", AllScrollRect.Get()); }
void FormationSupportScene::FactionAllListScrollTop() { Tab(2, "FactionAll", FactionAllScrollRect.Get()); }
void FormationSupportScene::FactionElectListScrollTop() { Tab(3, "FactionElect", FactionElectScrollRect.Get()); }
void FormationSupportScene::FactionEndListScrollTop() { Tab(4, "FactionEnd", FactionEndScrollRect.Get()); }

namespace prefab {

FormationSupportScene::SupportPtr ListItem::Record() {
  return engine::reflect::FromValue<FormationSupportScene::SupportPtr>(GetData());
}

void ListItem::Select() { engine::Forget(SelectAsync()); }

engine::Task<void> ListItem::SelectAsync() {
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  // The parent scene is looked up on the first tap and kept for later ones. If none is found, the
  // tap has no effect beyond its sound.
  if (!_scene) _scene = GetComponentInParent<FormationSupportScene>(true);
  if (_scene) _scene->Select(Record(), false);
}

void ListItem::OnDestroy() {
  _scene.Reset();
  RepeatItem::OnDestroy();
}

}  // namespace prefab

}  // namespace kavro::scenes::formation::support
