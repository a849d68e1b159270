// The gacha leg: from Home the road opens the gacha screen, prints its gachas, draws once with
// the premium currency, skips through the draw's presentation by taps, taps through each new
// admiral's introduction, prints the units drawn from the result list, and leaves it by its
// button to Home.
#include <functional>
#include <string>

#include "app/road.h"
#include "app/road_screens.h"
#include "data/user/gacha_item.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "framework/game_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/story/presentation/message_controller.h"
#include "scenes/story/presentation/window_manager.h"
#include "screens/gacha_shop/gacha_effect_scene.h"
#include "screens/gacha_shop/gacha_result_scene.h"
#include "screens/gacha_shop/gacha_scene.h"
#include "screens/gacha_shop/self_introduction_scene.h"

namespace kavro::app {
namespace {

using scenes::gacha::gacha::GachaScene;
using scenes::gacha::gachaeffect::GachaEffectScene;
using scenes::gacha::result::GachaResultScene;
using scenes::gacha::selfintroduction::SelfIntroductionScene;

std::string Current() {
  auto state = core::GameManager::CurrentState();
  return state ? state->Name() : "";
}

// A tap on `node` every twentieth frame while `scene` is shown and settled; true once the
// navigator has moved on to one of `next`.
bool TapThrough(const std::string& scene, engine::Node* node, std::initializer_list<const char*> next) {
  // The end is tested before the tap, so the frame on which the next screen is ready returns true
  // without a stray tap landing on it. While a load runs, neither branch holds and the step just
  // waits.
  for (const char* n : next)
    if (Current() == n && !core::GameManager::IsLoading()) return true;
  // The taps follow the global frame counter (20, 40, 60), not the start of the step, so the first
  // may come up to 19 frames after the screen settles. A null node lets the frame pass without a
  // tap.
  if (Current() == scene && !core::GameManager::IsLoading() && node && engine::Time::frameCount() % 20 == 0)
    Road::TapCentre(node);
  return false;
}

// The lookup that succeeds decides the kind, for example "admiral 12 Name". An item for which both
// fail still gets a text, so it keeps its place in the printed list.
std::string Unit(const api::types::user::GachaItem& item) {
  if (auto a = api::types::user::AdmiralOf(item)) return "admiral " + std::to_string(a->Id()) + " " + a->Name();
  if (auto b = api::types::user::BattlearkOf(item)) return "battleark " + std::to_string(b->Id()) + " " + b->Name();
  return "unit without a master row";
}

}  // namespace

// Needs the gacha screen open and ends on the result screen. `stop` is called here, while the leg
// is being built, and not when it is played: it receives the leg and a scene name and can add its
// own steps at two points. The gacha leg passes none, which leaves out both extra waits.
void road::DrawOnce(Road::Leg& leg, const std::function<void(Road::Leg&, const std::string&)>& stop) {
  // The answer is queued ahead of the tap, so it is already in place when the draw raises its
  // dialog.
  leg.Answer("解析開始");
  leg.Tap("Gacha/Gacha/Buttons/One");
  leg.Screen(GachaEffectScene::kSceneName);
  if (stop) {
    // The skipping below would run past this page, so the wait and the steps of `stop` have to
    // come before it.
    leg.Until("the first result's detail page", [] {
      auto* effect = road::ScreenOf<GachaEffectScene>(GachaEffectScene::kSceneName);
      return effect && effect->ItemDetail && effect->ItemDetail->ActiveInHierarchy();
    });
    stop(leg, "GachaEffect");
  }
  // Two screens end this step, because a draw may go straight to the result without an
  // introduction. The skip node is looked up anew on each call and may be null, which TapThrough
  // accepts.
  leg.Until("the draw's presentation skipped through", [] {
    auto* effect = road::ScreenOf<GachaEffectScene>(GachaEffectScene::kSceneName);
    engine::Node* skip = effect ? effect->GetNode()->Find("Skip") : nullptr;
    return TapThrough(GachaEffectScene::kSceneName, skip, {SelfIntroductionScene::kSceneName, GachaResultScene::kSceneName});
  });
  if (stop) {
    // This wait can be met only on the introduction screen, so a caller that gives `stop` needs a
    // draw that brings one. It asks for a finished message that can be tapped, so the steps of
    // `stop` see the whole line.
    leg.Until("the first introduction's whole line", [] {
      auto* intro = road::ScreenOf<SelfIntroductionScene>(SelfIntroductionScene::kSceneName);
      auto* window = intro ? intro->WindowManager.Get() : nullptr;
      return intro && intro->canTapMessage && window && window->messageController() &&
             window->messageController()->IsFinish();
    });
    stop(leg, "SelfIntroduction");
  }
  // Also holds when no introduction came: the result is then the current screen already, and
  // TapThrough returns true without a tap.
  leg.Until("the introductions tapped through", [] {
    auto* intro = road::ScreenOf<SelfIntroductionScene>(SelfIntroductionScene::kSceneName);
    return TapThrough(SelfIntroductionScene::kSceneName, intro ? intro->GetNode() : nullptr, {GachaResultScene::kSceneName});
  });
  leg.Screen(GachaResultScene::kSceneName);
}

void AddGachaLeg() {
  auto leg = Road::AddLeg("gacha");
  road::FromHome(leg, GachaScene::kSceneName);
  leg.Print("gachas", [] {
    std::string out;
    if (auto* g = road::ScreenOf<GachaScene>(GachaScene::kSceneName))
      for (const auto& row : g->Gacha) out += (out.empty() ? "" : ", ") + std::to_string(row->Id()) + " " + row->Name();
    return out;
  });
  road::DrawOnce(leg);
  leg.Print("drawn", [] {
    std::string out;
    // A null entry prints as "none" and is not dropped, so the text has one entry for each result,
    // for example "admiral 12 A, none".
    if (auto* r = road::ScreenOf<GachaResultScene>(GachaResultScene::kSceneName))
      for (const auto& item : r->GachaItems) out += (out.empty() ? "" : ", ") + (item ? Unit(*item) : "none");
    return out;
  });
  leg.Tap("GachaResult/GachaResult/Buttons/Home");
  leg.Screen("Home");
}

}  // namespace kavro::app
