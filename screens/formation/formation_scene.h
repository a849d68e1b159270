// The deck editor and the way into a battle: six slot cards over a deck of six admiral and
// battleark pairs, a status window that edits one slot, the deck rules checked before a save,
// the sortie, the hand-off to the unit boxes and detail screens, and a recommended formation.
//
// Two orders: a slot is the index 0 to 5 of a unit in the edited deck (card i always shows
// slot i); a position is the place of a card in the drag order. The sorted deck is the edited
// deck re-ordered by position; it is what is shown, checked, saved and sent.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/selector.h"
#include "data/user/unit.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"
#include "framework/game_shell.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "story/save_records.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/sortable.h"

namespace kavro::battle_system {
class BattleSystem;
class MasterBattleData;
}  // namespace kavro::battle_system

namespace kavro::scenes::battle::unit {
class UnitController;
}

namespace kavro::scenes::formation::formation {

namespace unitcard {
class UnitCard;
}
namespace decknumber {
class DeckSlider;
}
class UnitStatsLine;

class FormationScene : public ScreenSkeleton {
 public:
  using UserDeck = api::types::user::Deck;
  using UserUnit = api::types::user::Unit;
  using UserSupport = api::types::user::Support;
  using StageStoryType = ::adv::manager::StageStoryType;
  using DialogBox = controls::dialogbox::DialogBox;
  using DeckPtr = std::shared_ptr<UserDeck>;
  using UnitPtr = std::shared_ptr<UserUnit>;

  static constexpr const char* kSceneName = "Formation";
  static FormationScene* Instance;

  // Armament identities compared through two given functions.
  template <class T>
  class GenericEqualityComparer {
   public:
    GenericEqualityComparer(std::function<bool(const T&, const T&)> predicate, std::function<int(const T&)> gethash)
        : _predicate(std::move(predicate)), _gethash(std::move(gethash)) {}
    bool Equals(const T& x, const T& y) const { return _predicate(x, y); }
    int GetHashCode(const T& obj) const { return _gethash(obj); }

   private:
    std::function<bool(const T&, const T&)> _predicate;
    std::function<int(const T&)> _gethash;
  };

  FormationScene();
  ~FormationScene() override;

  // --- layout
  std::vector<engine::Ref<unitcard::UnitCard>> UnitCards;
  engine::Ref<DialogBox> Congeniality;
  engine::Ref<DialogBox> RecommendDialog;
  engine::Ref<DialogBox> CostLack;
  engine::Ref<core::selector::Selector> StatusSelector;
  engine::Ref<controls::dragdrop::DragDrop> DragDrop;
  engine::Ref<decknumber::DeckSlider> DeckSlider;
  std::vector<engine::Ref<battle::unit::UnitController>> UnitControllers;
  engine::Ref<core::selector::Selector> UnitCardSelector;
  engine::Ref<DialogBox> StatusWindow;
  engine::Ref<UnitStatsLine> UnitStatsLineTop;
  engine::Ref<UnitStatsLine> UnitStatsLineBottom;

  // --- state
  DeckPtr Deck;
  std::vector<DeckPtr> Decks;
  UnitPtr SupportUnit;
  std::shared_ptr<UserSupport> SupportUser;
  bool IsBattleStart = false;
  int32_t StageNo = 0;
  std::array<bool, 6> IsUnitEmpty{};
  bool IsDecision = false;
  StageStoryType Type = StageStoryType::StoryBattle;
  UnitPtr SelectedUnit;

  // --- the screen host
  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  void Start() override;
  engine::Task<void> UnloadAsync() override;
  engine::Task<bool> PrepareChangeScene(core::ChangeSceneType changeSceneType, std::string address) override;
  engine::Task<void> ReleaseAsync() override;

  // A new copy of the edited deck in position order.
  DeckPtr SortedDeck();
  engine::Task<void> UnitInit(int index);
  engine::Task<void> InitializeUnitController(int index);
  void SetSupport();
  DeckPtr CloneDeck(int deckNo);
  bool IsDeckEdited();
  void ChangeDeck(int deckNo, bool force, bool isMuteSe);
  void DiscardDeck();
  void CancelDeck();
  void ClearConfirmation();
  void Clear();
  int DeckNo() const { return _deckNo; }
  // The screen's own parameter bag (kept on the back stack while another screen is pushed).
  const std::shared_ptr<core::SceneData>& OwnBag() const { return _own; }
  // The position of the card of `slot`, the slot itself without a card.
  int PositionOf(int slot);
  const battle_system::BattleSystem* DisplayBattle() const { return _battleSystem.get(); }

  // --- slot editing
  void OpenStatusWindow(UnitPtr unit, int index);
  void CloseStatusWindow(std::function<void()> nextAction, bool isReopen, bool force, bool isMuteCloseSe);
  void DecideStatusWindow();
  engine::Task<bool> TryDecideUnitAsync();
  bool IsSelectedUnitEdited();
  void SetFlagShip();
  void UnitRemove();
  void SetEditingUnitDeckCost(int index);
  int GetSelectedUnitIndex();
  int SelectedUnitIndex() const { return _selectedUnitIndex; }

  // --- rules, saving and sortie
  std::string GetMessageAvailableDeck(UserDeck& deck);
  bool IsValidDeck(UserDeck& deck);
  bool IsOverDeckCost(UserDeck& deck);
  engine::Task<bool> TrySaveDeckAsync();
  engine::Task<bool> TryEndEditDeckAsync();
  void Ok();
  void ActiveDeckChange(int deckNo);

  // --- the hand-off to the boxes and detail screens
  void AdmiralBoxButton(std::string sceneName);
  void BattlearkBoxButton(std::string sceneName);
  void SelectedUnitAdmiralDetail();
  void SelectedUnitBattlearkDetail();
  void NextScene(std::string sceneName);

  // --- the recommendation
  void RecommendOrganizationSelect();
  static int32_t GetArmamentAdmiralId(const api::types::user::Admiral& admiral);

  static void RegisterReflection();
  // The header's clear-all button reaches the screen through the shell's seam.
  static void InstallShellSeam();

 private:
  engine::Task<void> Load(core::SceneState& state);
  void ReadHandOff(core::SceneData& data);
  void PlaceSupport(const std::shared_ptr<UserSupport>& support);
  std::shared_ptr<UserSupport> BagSupport();
  void PublishDeck();
  engine::Task<void> ChangeDeckAsync(int deckNo, bool force, bool isMuteSe);
  // The unsaved deck's "保存": saved, the deck change goes on; refused, it is called off.
  engine::Task<void> SaveThenChangeDeck();
  // A clear question left without "はい" is forgotten once it closes.
  engine::Task<void> ForgetClearQuestion(core::ShellDialogPtr box, core::ButtonActionPtr yes);
  engine::Task<void> ClearAsync();
  engine::Task<void> TutorialSteps();
  engine::Task<void> CloseStatusWindowAsync(std::function<void()> nextAction, bool isReopen, bool force);
  engine::Task<void> CloseStep(std::function<void()> nextAction, bool isReopen);
  void Reselect();
  engine::Task<void> DecideStatusWindowAsync();
  engine::Task<void> SetFlagShipAsync();
  engine::Task<void> OkAsync();
  engine::Task<void> ActiveDeckChangeAsync(int deckNo);
  engine::Task<void> BoxButton(std::string sceneName, bool admiral);
  engine::Task<void> DetailButton(bool admiral);
  engine::Task<void> NextSceneAsync(std::string sceneName);
  engine::Task<void> Recommend();
  void TutorialPrePlacement();
  DeckPtr TrialDeck(int slot);
  void WriteEditing();
  core::ShellDialogPtr Box(const std::string& message, std::vector<core::ButtonActionPtr> buttons,
                           core::ButtonActionPtr closeButton = nullptr);
  bool BusyOrLocked() const;

  // The screen's own parameter bag, kept from the load (the back stack keeps it).
  std::shared_ptr<core::SceneData> _own;
  int _deckNo = 1;
  int _nextDeckNo = 0;
  core::ShellDialogPtr _messageBox;
  std::unique_ptr<battle_system::MasterBattleData> _battleMaster;
  std::shared_ptr<battle_system::BattleSystem> _battleSystem;
  UnitPtr _oldSelectedUnit;
  int _selectedUnitIndex = -1;
  core::ShellDialogPtr _dialogBox;

 public:
  using RefFields = engine::RefFields<&FormationScene::UnitCards, &FormationScene::Congeniality,
                                      &FormationScene::RecommendDialog, &FormationScene::CostLack,
                                      &FormationScene::StatusSelector, &FormationScene::DragDrop,
                                      &FormationScene::DeckSlider, &FormationScene::UnitControllers,
                                      &FormationScene::UnitCardSelector, &FormationScene::StatusWindow,
                                      &FormationScene::UnitStatsLineTop, &FormationScene::UnitStatsLineBottom>;
};

}  // namespace kavro::scenes::formation::formation
