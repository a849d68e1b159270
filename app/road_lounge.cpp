// The lounge's leg: from Home the road opens the lounge and prints its host and line slots, then
// plays the day's tarot by taps: the room's opening line, the pick, the reveal, the pages, the
// reward and the board, the room's closing line, and the lounge again; back Home.
#include <memory>
#include <string>

#include "app/road.h"
#include "app/road_screens.h"
#include "framework/game_manager.h"
#include "screens/home/lounge/admiral_lounge_scene.h"
#include "screens/home/lounge/kavro_room_scene.h"
#include "screens/home/lounge/tarot_effect_scene.h"

namespace kavro::app {
namespace {

using scenes::home::admiral_lounge::AdmiralLoungeScene;
using scenes::home::admiral_lounge::tarot::KavroRoomScene;
using scenes::home::admiral_lounge::tarot::TarotEffectScene;

// Frames between two taps of the player, so that each tap's sound and wait are over.
constexpr int kTapEvery = 20;

struct Visit {
  bool effectSeen = false;
  bool roomClosed = false;
  int wait = 0;
  std::string drawn = "(none)";
};

std::string CurrentScreen() {
  auto state = core::GameManager::CurrentState();
  return state ? state->Name() : "";
}

bool Paused(engine::timeline::Director* director) { return director && !director->IsPlaying(); }

// One frame of the player: taps the room's screen or the effect's card and screen buttons
// whenever their timeline waits. True once the lounge is back.
bool PlayTarot(Visit& v) {
  if (core::GameManager::IsLoading()) return false;
  const std::string screen = CurrentScreen();
  if (screen == AdmiralLoungeScene::kSceneName) return v.roomClosed;
  if (v.wait > 0) {
    --v.wait;
    return false;
  }
  if (screen == KavroRoomScene::kSceneName) {
    auto* room = road::ScreenOf<KavroRoomScene>(KavroRoomScene::kSceneName);
    if (!room || !Paused(room->PlayableDirector())) return false;
    if (v.effectSeen) v.roomClosed = true;
    Road::TapCentre(Road::Find("KavroRoom/KavroRoom/AllScreen"));
    v.wait = kTapEvery;
    return false;
  }
  if (screen == TarotEffectScene::kSceneName) {
    auto* effect = road::ScreenOf<TarotEffectScene>(TarotEffectScene::kSceneName);
    if (!effect || !Paused(effect->PlayableDirector.Get())) return false;
    if (!v.effectSeen) {
      v.effectSeen = true;
      v.drawn = "card " + std::to_string(effect->PulledTarotCardIndex) +
                (effect->PulledTarotCardPosition == api::types::user::TarotPosition::Reverse ? " reversed" : " upright") +
                (effect->IsGetNewCard ? ", new" : "") + ", pages " + std::to_string(effect->PulledArcanaVoice.size()) +
                ", reward \"" + effect->BonusItemCardName + "\"";
    }
    engine::Node* card = Road::Find("TarotEffect/TarotEffect/Scene0/Card1");
    Road::TapCentre(card ? card : Road::Find("TarotEffect/TarotEffect/AllScreen"));
    v.wait = kTapEvery;
  }
  return false;
}

}  // namespace

void AddLoungeLeg() {
  auto leg = Road::AddLeg("lounge");
  road::FromHome(leg, AdmiralLoungeScene::kSceneName);
  leg.Print("host", [] {
    auto* lounge = road::ScreenOf<AdmiralLoungeScene>(AdmiralLoungeScene::kSceneName);
    if (!lounge) return std::string("(none)");
    std::string slots;
    for (int slot : lounge->Slots()) slots += (slots.empty() ? "" : ",") + std::to_string(slot);
    return lounge->Admiral() + ", line slots " + slots;
  });
  auto visit = std::make_shared<Visit>();
  leg.Tap("AdmiralLounge/AdmiralLounge/Tarot")
      .Until("the tarot visit back in the lounge", [visit] { return PlayTarot(*visit); }, 6000)
      .Print("tarot", [visit] { return visit->drawn; });
  road::BackHome(leg);
}

}  // namespace kavro::app
