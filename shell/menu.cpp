/*
 * Carries out the header bar's work: fitting the title's font to its characters, switching parts
 * by bit, showing and hiding through the animator, and going back. The bar registers itself as
 * Instance when it wakes, and static callers reach it there, with no effect while there is none.
 * Unset references and unknown button paths are passed over, so a layout without some part still
 * works.
 */
#include "shell/menu.h"

#include "base/reset_registry.h"
#include "base/text.h"
#include "binding/data_binding.h"
#include "engine/task/when_all.h"
#include "engine/media/animator.h"
#include "engine/ui/layout.h"
#include "framework/game_manager.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::game {

namespace {
// Keeps Instance from pointing at a bar of a game that has been reset. The constant exists for its
// initialiser's side effect alone.
[[maybe_unused]] const bool kReset = base::RegisterReset(base::Layer::Game, "Menu", [] { Menu::Instance = nullptr; });

void Show(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}
void Show(const std::vector<engine::Ref<engine::Node>>& nodes, bool show) {
  for (const auto& n : nodes) Show(n, show);
}

core::ui::button::BaseButton* ButtonAt(const engine::Node* bar, const std::string& path) {
  engine::Node* node = bar ? bar->Find(path) : nullptr;
  return node ? node->GetComponent<core::ui::button::BaseButton>() : nullptr;
}
}  // namespace

void Menu::OnDestroy() {
  _animator.Reset();
  // Should a newer bar have woken before this one goes, Instance already points to the newer one
  // and must stay.
  if (Instance == this) Instance = nullptr;
}

// Looked up on first use and kept; while none is found, the next call looks again. May return
// null, so callers check.
engine::media::Animator* Menu::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void Menu::SetName(const std::string& title, const std::string& subTitle) {
  bool latin = true;
  // Tested in UTF-16 so a Japanese character counts as one unit, not as several UTF-8 bytes. The
  // range starts at "0", so the space in "A B" is enough to choose the Japanese font.
  for (char16_t c : base::ToUtf16(title)) latin = latin && IsAlphabet(c);
  if (engine::ui::Text* t = Title.Get()) {
    t->SetText((latin ? "<size=23>" : "<size=27>") + title + "</size>");
    t->font = latin ? MorrisSansProM : FotNewRodinProB;
  }
  if (engine::ui::Text* s = SubTitle.Get()) s->SetText(subTitle);
}

void Menu::SetMenu(int menu) {
  Show(MenuBack, (menu & BACK) != 0);
  Show(MenuCrystal, (menu & CRYSTAL) != 0);
  Show(MenuAdp, (menu & ADP) != 0);
  Show(MenuAkp, (menu & AKP) != 0);
  Show(MenuBoxExtension, (menu & BOXEX) != 0);
  Show(MenuAdmiralBoxValue, (menu & ABOXVAL) != 0);
  Show(MenuBattlearkBoxValue, (menu & BBOXVAL) != 0);
  Show(MenuFormationClear, (menu & ALLCLEAR) != 0);
  Show(MenuDeckCost, (menu & DECKCOST) != 0);
  Show(MenuFriend, (menu & FRIEND) != 0);
  // BOXEX alone (16) shares no bit with the panel's mask and leaves it hidden; BACK with DECKCOST
  // (257) shares 256 and shows it.
  Show(MenuParameters, (menu & kParameterParts) != 0);
}

engine::Task<void> Menu::SetEnable(bool enable, bool withAnimation, bool mask) {
  if (auto* animator = Animator()) {
    animator->SetBool("WithAnimation", withAnimation);
    animator->SetBool("IsShow", enable);
  }
  Show(Mask, mask);
  if (engine::Node* row = Buttons.Get()) {
    if (row->GetRectTransform()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetRectTransform());
  }
  if (enable && GetNode()) ::core::binding::DataBinding::LateRebuild(GetNode(), nullptr, false);
  // Completed before the animation has played, so awaiting it does not mean the bar has finished
  // moving.
  return engine::CompletedTask();
}

engine::Task<void> Menu::SetEnableOnShell(bool enable, bool withAnimation, bool mask) {
  if (!Instance) return engine::CompletedTask();
  return Instance->SetEnable(enable, withAnimation, mask);
}

void Menu::BackScene() { engine::Forget(BackSceneAsync()); }

engine::Task<void> Menu::BackSceneAsync() {
  // The pass lives in the coroutine's frame until the navigation ends; a second press meanwhile
  // gets none and returns.
  auto action = _gate.Take();
  if (!action) co_return;
  co_await core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast);
}

std::optional<Menu::ButtonEvent> Menu::GetButtonEvent(const std::string& path) const {
  core::ui::button::BaseButton* button = ButtonAt(GetNode(), path);
  if (!button) return std::nullopt;
  // A snapshot, so a later SetButtonEvent does not alter it and the caller can put it back.
  return ButtonEvent(button->Event.Snapshot());
}

void Menu::SetButtonEvent(const std::string& path, ButtonEvent event) {
  core::ui::button::BaseButton* button = ButtonAt(GetNode(), path);
  if (!button) return;
  // The new action replaces the laid-out one too.
  button->Event.RemoveAllPersistentListeners();
  button->Event.RemoveAllListeners();
  button->Event.AddListener([event = std::move(event)] {
    // An empty event is allowed and leaves the button without any action.
    if (event) event();
  });
}

Menu::Menu() = default;
Menu::Menu(const Menu&) = default;
Menu::~Menu() = default;

}  // namespace kavro::scenes::game
