// Editing one slot in the status window: open, swap and close with the unsaved-edit question,
// the decision, the flagship, removal and the editing cost.
#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "framework/debug.h"
#include "framework/message_box.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_manager.h"
#include "screens/formation/formation_scene.h"
#include "screens/formation/unit_card.h"

namespace kavro::scenes::formation::formation {

using core::binding::DataBinding;

namespace {

// An unset line reference is skipped, so opening and closing also work in a layout without the
// stats lines.
void ShowLine(const engine::Ref<UnitStatsLine>& line, bool shown) {
  if (line) line->GetNode()->SetActive(shown);
}

bool SideSet(bool empty) { return !empty; }

}  // namespace

// The answer comes from the card selector's live selection, not from `_selectedUnitIndex`, which
// is the slot the window was opened for; the two can differ while a newly tapped card waits on the
// unsaved-edit question. With nothing selected, id 0 is looked up, and -1 is returned if that
// finds no card item.
int FormationScene::GetSelectedUnitIndex() {
  if (!UnitCardSelector) return -1;
  const int64_t id = UnitCardSelector->SelectedIds.empty() ? 0 : UnitCardSelector->SelectedIds.front();
  auto* item = dynamic_cast<unitcard::UnitCardItem*>(UnitCardSelector->FindSelectItem(id));
  return item ? item->Index() : -1;
}

// There are three cases. With the window open on slot 2, a tap on 2 closes it, a tap on 4 swaps it
// to 4, and with the window closed it simply opens. The first two go through `CloseStatusWindow`,
// so an unsaved edit is asked about before anything is replaced.
void FormationScene::OpenStatusWindow(UnitPtr unit, int index) {
  if (!unit) return;
  const bool open = _selectedUnitIndex >= 0 && StatusWindow && StatusWindow->IsOpen();
  if (open && _selectedUnitIndex == index) {
    CloseStatusWindow(nullptr, false, false, false);
    return;
  }
  if (open) {
    // The swap runs later, once the question is answered and the window reopens, hence the
    // `WhileAlive` guard on the scene. Until then the old slot, its edited copy and its baseline
    // must stay in place, because the save branch still writes them to the deck.
    auto swap = engine::WhileAlive(this, [index, unit](FormationScene* s) {
      s->_selectedUnitIndex = index;
      s->SelectedUnit = unit->Clone();
      s->SetEditingUnitDeckCost(-1);
      s->_oldSelectedUnit = unit;
      DataBinding::Set("SelectedUnit", s->SelectedUnit, false);
    });
    CloseStatusWindow(swap, true, false, false);
    return;
  }
  _selectedUnitIndex = index;
  // A `SelectedUnit` that is already set is kept, so an edit prepared before the window opens is
  // shown and compared with the deck's own unit. Otherwise the clone keeps edits away from the
  // deck until they are decided.
  if (!SelectedUnit) SelectedUnit = unit->Clone();
  _oldSelectedUnit = unit;
  DataBinding::Set("SelectedUnit", SelectedUnit, false);
  if (StatusWindow) StatusWindow->Open();
  ShowLine(UnitStatsLineTop, true);
  ShowLine(UnitStatsLineBottom, true);
}

// Only the two ids are compared with the baseline, and only while the window is open. Once
// `SelectedUnit` is cleared the answer is false, which is how a decided slot closes without a
// question.
bool FormationScene::IsSelectedUnitEdited() {
  if (!SelectedUnit || !_oldSelectedUnit || !StatusWindow || !StatusWindow->IsOpen()) return false;
  return SelectedUnit->AdmiralId() != _oldSelectedUnit->AdmiralId() ||
         SelectedUnit->BattlearkId() != _oldSelectedUnit->BattlearkId();
}

void FormationScene::CloseStatusWindow(std::function<void()> nextAction, bool isReopen, bool force, bool isMuteCloseSe) {
  (void)isMuteCloseSe;
  engine::Forget(CloseStatusWindowAsync(std::move(nextAction), isReopen, force));
}

// A forced or unedited close goes straight to `CloseStep`. Otherwise discard closes at once, save
// closes only if `TryDecideUnitAsync` accepts the pair, and every other outcome of the question
// keeps the window open and drops `nextAction`.
engine::Task<void> FormationScene::CloseStatusWindowAsync(std::function<void()> nextAction, bool isReopen, bool force) {
  if (force || !IsSelectedUnitEdited()) {
    co_await CloseStep(std::move(nextAction), isReopen);
    co_return;
  }
  co_await core::SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1);
  auto discard = core::MakeButton("破棄", nullptr, {.muteCloseSE = true});
  auto save = core::MakeButton("保存", nullptr, {.muteCloseSE = true});
  auto stay = core::MakeButton("");
  auto box = Box("ユニットの編成内容が保存されていません。\n現在の編成内容を保存しますか？", {discard, save}, stay);
  if (!box) co_return;
  auto pressed = co_await box->Wait();
  if (pressed == discard || pressed == save) {
    co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
    bool close = pressed == discard;
    if (!close) close = co_await TryDecideUnitAsync();
    if (close) {
      co_await CloseStep(std::move(nextAction), isReopen);
      co_return;
    }
  }
  // Reached when the question is dismissed or the save is refused. The tap that raised the
  // question may have moved the selection, so it is put back on the card being edited: editing
  // slot 1 and tapping 3 ends with card 1 selected.
  Reselect();
}

// A reopen hands `nextAction` to the window and leaves the selection alone. A real close first
// forgets the slot, waits 16 ms, about one frame at 60 fps, then resets the selector and drops the
// edited copy. `nextAction` comes last so that it starts from the fully closed state.
engine::Task<void> FormationScene::CloseStep(std::function<void()> nextAction, bool isReopen) {
  if (isReopen) {
    if (StatusWindow) engine::Forget(StatusWindow->ReOpenAsync(std::move(nextAction)));
    co_return;
  }
  if (StatusWindow && StatusWindow->IsOpen()) StatusWindow->ForceClose();
  ShowLine(UnitStatsLineTop, false);
  ShowLine(UnitStatsLineBottom, false);
  _selectedUnitIndex = -1;
  co_await core::MonoBehaviourExtensions::WaitMilliSeconds(this, 16);
  if (UnitCardSelector) UnitCardSelector->Initialize();
  SelectedUnit = nullptr;
  if (nextAction) nextAction();
}

void FormationScene::Reselect() {
  if (!UnitCardSelector) return;
  for (auto* item : UnitCardSelector->GetNode()->GetComponentsInChildren<unitcard::UnitCardItem>(false)) {
    if (item->Index() != _selectedUnitIndex) continue;
    engine::Forget(item->Select(false));
    return;
  }
}

void FormationScene::DecideStatusWindow() { engine::Forget(DecideStatusWindowAsync()); }

// The close after a decision asks nothing, since `TryDecideUnitAsync` has already cleared the
// edited unit. A refused decision returns early and leaves the window and its edit as they were.
engine::Task<void> FormationScene::DecideStatusWindowAsync() {
  const bool decided = co_await TryDecideUnitAsync();
  if (!decided) co_return;
  co_await UnitInit(-1);
  CloseStatusWindow(nullptr, false, false, false);
}

// Writes the edited pair into the deck in memory; nothing is sent to the server here. False means
// the deck is unchanged and the edit is still pending.
engine::Task<bool> FormationScene::TryDecideUnitAsync() {
  if (!SelectedUnit || !Deck) co_return false;
  const bool admiral = SideSet(SelectedUnit->IsEmptyAdmiral()), battleark = SideSet(SelectedUnit->IsEmptyBattleark());
  // A slot must hold both sides or neither. An admiral alone is refused with the battleark named
  // as missing, and the reverse; two empty sides pass, which is how a removed unit is decided.
  if (admiral != battleark) {
    // Named: a braced argument built in a coroutine body is destroyed twice by the compiler.
    std::vector<core::ButtonActionPtr> buttons{core::MakeButton("閉じる")};
    core::MessageBoxOptions options{.parent = Dialogs};
    core::ShellDialogPtr dialog = core::MakeMessageBox(
        std::string(admiral ? "バトルアーク" : "アドミラル") + "がセットされていないため、\n決定することができません。",
        buttons, options);
    co_await core::SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1);
    if (dialog) dialog->Open();
    co_return false;
  }
  const int slot = _selectedUnitIndex;
  if (_oldSelectedUnit && _oldSelectedUnit->IsSupport) {
    // The support slot keeps its marker: the lent records are not the player's to save.
    core::Debug::LogWarning("Formation: the support slot is not decided; the deck keeps its support marker");
  } else {
    Deck->SetUnit(slot, SelectedUnit->AdmiralId(), SelectedUnit->BattlearkId());
  }
  SetSupport();
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav", -1, 1);
  // `TrySaveDeckAsync` raises this flag after a successful save. Deciding a slot lowers it again,
  // because the deck in memory may now differ from the saved one.
  IsDecision = false;
  SelectedUnit = nullptr;
  _oldSelectedUnit = nullptr;
  DataBinding::Notify("Deck");
  DataBinding::Set("DeckCost", Deck->CostView(), false);
  // `SortedDeck` returns a copy, so the one bound earlier does not follow the change and has to be
  // rebuilt.
  DataBinding::Set("SortedDeck", SortedDeck(), false);
  co_return true;
}

void FormationScene::SetFlagShip() { engine::Forget(SetFlagShipAsync()); }

engine::Task<void> FormationScene::SetFlagShipAsync() {
  auto lock = TakeAction();
  if (!lock) co_return;
  // The slot is read before the sound is awaited, so a selection change during the wait cannot
  // move the flagship to another card.
  const int slot = GetSelectedUnitIndex();
  const bool supportSlot = _oldSelectedUnit && _oldSelectedUnit->IsSupport;
  if (!SelectedUnit || !SelectedUnit->IsUnitExist() || SelectedUnit->IsMob() || supportSlot) {
    MessageBox("ユニットが編成されていないため、旗艦に設定できません。");
    co_return;
  }
  co_await core::SoundManager::PlaySystemSE("SE/main_SE010.wav", -1, 1);
  Deck->SetFlagShip(slot);
  Deck->ResetUnits();
  SetSupport();
  PublishDeck();
  DataBinding::Set("SelectedUnit", SelectedUnit, false);
}

// Empties the edited copy only; the deck keeps its unit until the edit is decided, and discarding
// brings it back. Both sides go together, so the pair rule in `TryDecideUnitAsync` is not broken.
void FormationScene::UnitRemove() {
  if (!SelectedUnit) return;
  SelectedUnit->IsMobAdmiral = false;
  SelectedUnit->IsMobBattleark = false;
  SelectedUnit->Admiral = nullptr;
  SelectedUnit->Battleark = nullptr;
  SetEditingUnitDeckCost(-1);
  DataBinding::Set("SelectedUnit", SelectedUnit, false);
}

// Previews the cost as if the edit were already decided. The pair is placed in a copy because
// `SetUnit` on `Deck` itself would make the edit permanent. An index of -1 means the slot of the
// selected card; without an edited unit the deck's own cost is shown.
void FormationScene::SetEditingUnitDeckCost(int index) {
  if (!Deck) return;
  auto copy = std::make_shared<UserDeck>(*Deck);
  const int slot = index == -1 ? GetSelectedUnitIndex() : index;
  if (SelectedUnit) copy->SetUnit(slot, SelectedUnit->AdmiralId(), SelectedUnit->BattlearkId());
  DataBinding::Set("DeckCost", copy->CostView(), false);
}

}  // namespace kavro::scenes::formation::formation
