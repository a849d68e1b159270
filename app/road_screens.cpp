/*
 * Builds the steps that move a leg between Home and the screens opened from it, with the checks on
 * shown state that such steps wait for. FromHome starts with ToHome, and both ways back take their
 * button from HeaderBack, which withholds it until the header has arrived.
 */
#include "app/road_screens.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "shell/menu.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app::road {

namespace {

// Where the header bar stands once shown.
constexpr float kHeaderShownY = 490;

bool HomeShown() {
  auto current = core::GameManager::CurrentState();
  return current && current->Name() == "Home";
}

}  // namespace

bool NoDialogShown() {
  for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
    for (auto* box : scene->GetComponentsInChildren<controls::dialogbox::DialogBox>(false))
      if (box->GetNode()->ActiveInHierarchy()) return false;
  return true;
}

// The bar slides down into place: at y 520 the result is still null, at 490.3 it is the button.
// The half unit allows for a resting position slightly off.
engine::Node* HeaderBack() {
  auto* menu = scenes::game::Menu::Instance;
  if (!menu || !menu->MenuBack || !menu->MenuBack->ActiveInHierarchy()) return nullptr;
  auto* bar = menu->GetNode()->GetRectTransform();
  return bar && bar->AnchoredPosition().y <= kHeaderShownY + 0.5f ? menu->MenuBack.Get() : nullptr;
}

void ToHome(Road::Leg& leg) {
  leg.Until("a screen settled", [] { return !core::GameManager::IsLoading() && !core::GameManager::ActionLocked(); })
      .Do("to Home", [] {
        // With Home already current no change is requested. Otherwise the task is not awaited
        // here, and the Screen step below does the waiting.
        if (!HomeShown())
          engine::Forget(core::GameManager::ChangeScene("Home", nullptr, core::GameManager::LoadingType::Fast, true));
      })
      .Screen("Home");
}

void FromHome(Road::Leg& leg, const std::string& address) {
  ToHome(leg);
  // `address` names both the button's node and the screen it opens, so the two must match.
  leg.Tap("Home/Home/MoveScene/" + address).Screen(address);
}

void OpenedAndBack(Road::Leg& leg, const std::string& screen, const std::string& returnTo) {
  leg.Screen(screen).TapNode("the header's back button", HeaderBack).Screen(returnTo);
}

void BackHome(Road::Leg& leg) { leg.TapNode("the header's back button", HeaderBack).Screen("Home"); }

}  // namespace kavro::app::road
