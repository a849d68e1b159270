// Steps the legs of the screens opened from Home share: the way in from Home's button row, a
// screen opened and closed with the header's back button, and the way back Home.
#pragma once

#include <functional>
#include <string>

#include "app/road.h"
#include "engine/core/scene.h"

namespace kavro::app::road {

// The first `T` of the loaded scene `scene`, or null.
template <class T>
T* ScreenOf(const std::string& scene) {
  engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
  if (!s || !s->IsLoaded()) return nullptr;
  auto found = s->GetComponentsInChildren<T>(true);
  return found.empty() ? nullptr : found.front();
}

// The dialog `field` of the loaded screen `Screen` is open and done opening.
template <class Screen, class Field>
std::function<bool()> DialogReady(Field field) {
  return [field] {
    auto* screen = ScreenOf<Screen>(Screen::kSceneName);
    auto* dialog = screen ? (screen->*field).Get() : nullptr;
    return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation;
  };
}

// No dialog box is shown in any loaded scene (an answered box has closed and gone).
bool NoDialogShown();

// The header's back button once the header has come in, or null.
engine::Node* HeaderBack();

// Home is shown: the leg before may have left another screen up, and the road goes Home first.
void ToHome(Road::Leg& leg);
// Home (as ToHome), then the home button of `address` is tapped and its screen awaited.
void FromHome(Road::Leg& leg, const std::string& address);
// `screen` is shown, the header's back button is tapped, and `returnTo` is shown again.
void OpenedAndBack(Road::Leg& leg, const std::string& screen, const std::string& returnTo);
// The header's back button, then Home.
void BackHome(Road::Leg& leg);

// From Home with the notice closed: the first chapter, its first battle stage in battle mode, up
// to the start question (its confirmation, Home/Home/Dialogs/StageStartDialog/Buttons/Button1, opens the
// support pick).
void ToStageStart(Road::Leg& leg);
// The support pick's first candidate, confirmed: the formation screen.
void PickFirstSupport(Road::Leg& leg);
// The first card of the unit box `box` once its list has taken the records, or null.
engine::Node* FirstBoxCard(const std::string& box);
// From the gacha screen: one draw with the premium currency, its presentation and the new
// admirals' introductions tapped through, to the result list. With `stop`, the leg also stops at
// the first result's detail page ("GachaEffect") and at the first introduction's whole line
// ("SelfIntroduction"), and calls `stop` with the leg and the state's name there.
void DrawOnce(Road::Leg& leg, const std::function<void(Road::Leg&, const std::string&)>& stop = {});
// On the shop's screen: the menu turned to the entry `name` and the entry tapped once it rests
// there (what opens its dialog).
void ToShopEntry(Road::Leg& leg, const std::string& name);

}  // namespace kavro::app::road
