/*
 * Reveals a ruby reading character by character and later fades it away. SetRuby places the label
 * and subscribes a tick to the main loop; each tick rebuilds the markup for displayLength
 * characters until Stopped says the reading or its message is finished. ShowAllRubyText then drops
 * the ticks and writes the plain reading. HideRuby runs a separate fade on the canvas group, so
 * the two are held and disposed separately.
 */
#include "scenes/story/presentation/ruby_item_controller.h"

#include <cmath>
#include <cstdio>

#include "base/text.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/fade.h"

namespace adv {

// The interval is divided by the UTF-16 lengths of both the reading and the word: 0.6 s with a
// reading of 3 and a word of 2 gives 0.1 s a tick. An interval of 0 gives a period of 0, and the
// tick loop then runs through the reading in one frame.
float RubyItemController::TickPeriod(float interval, const MessageController::RubyPair& pair) {
  return interval / static_cast<float>(base::Utf16Length(pair.Kana)) /
         static_cast<float>(base::Utf16Length(pair.Word));
}

// The last three characters started are still faint, the newest the faintest, and older ones carry
// no tag. With 5 characters and d = 4 the first is plain, the next three get alpha C0, 80 and 20,
// and the fifth gets 00. The hidden rest stays in the text, so the line keeps its full width from
// the start.
std::string RubyItemController::TickMarkup(const std::u16string& kana, int d, const std::string& code) {
  const int n = static_cast<int>(kana.size());
  std::string out;
  if (d > 3) out += base::ToUtf8(kana.substr(0, static_cast<size_t>(d - 3)));
  static const char* const kSteps[] = {"C0>", "80>", "20>"};
  for (int k = 0; k < 3; ++k) {
    const int at = d - 3 + k;
    // For small d the positions before the first character are skipped: d = 1 gives only position
    // 0, with alpha 20.
    if (at >= 0 && at < n) {
      out += "<color=#" + code + kSteps[k] + base::ToUtf8(kana.substr(static_cast<size_t>(at), 1)) + "</color>";
    }
  }
  if (d < n) out += "<color=#" + code + "00>" + base::ToUtf8(kana.substr(static_cast<size_t>(std::max(d, 0)))) + "</color>";
  return out;
}

engine::ui::CanvasGroup* RubyItemController::Group() const {
  return GetNode() ? GetNode()->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

bool RubyItemController::Stopped() const {
  // The owner is the fallback; when the story has a window, its current message controller takes
  // over, provided it is a MessageController.
  const MessageController* message = owner.Get();
  if (const manager::ADVManager* m = manager::ADVManager::Instance(); m && m->presentation.window) {
    if (auto* current = dynamic_cast<const MessageController*>(m->CurrentMessageController())) message = current;
  }
  if (message && message->IsFinish()) return true;
  return !RubyPair || displayLength >= static_cast<int>(base::Utf16Length(RubyPair->Kana));
}

void RubyItemController::SetRuby(MessageController::RubyPairPtr rubyPair, engine::Vector3 position, float interval,
                                 engine::Color textColor) {
  if (!rubyText) rubyText = GetNode()->GetComponent<engine::ui::Text>();
  if (auto* group = Group()) group->alpha = 1;
  GetNode()->SetLocalPosition(position);
  RubyPair = std::move(rubyPair);
  engine::ui::Text* text = rubyText.Get();
  if (!text) return;
  text->color = textColor;
  text->SetText("");
  auto hex = [](float channel) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned>(static_cast<int>(channel * 255)) & 0xffffffffu);
    return std::string(buffer);
  };
  const std::string code = hex(textColor.r) + hex(textColor.g) + hex(textColor.b);
  const manager::ADVManager* m = manager::ADVManager::Instance();
  // While the story skips, no ticks are subscribed and the whole reading appears at once.
  if (m && m->Skip >= 1) {
    ShowAllRubyText();
    return;
  }
  const float period = TickPeriod(interval, *RubyPair);
  const std::u16string kana = base::ToUtf16(RubyPair->Kana);
  auto nextTick = std::make_shared<double>(engine::Time::timeAsDouble() + period);
  // Shared, because stop is built before Subscribe has returned the handle it must release.
  auto handle = std::make_shared<engine::SubscriptionHandle>();
  auto stop = [handle] { engine::MainLoop::Unsubscribe(*handle); };
  // Whether the ticks go on; false too once the ruby is gone, whose ticks then stop as well.
  auto tick = engine::WhileAlive(this, [nextTick, period, kana, code, stop](RubyItemController* ruby) {
    // Returning false unsubscribes the ticks, so a label that is switched off does not resume its
    // reveal when it is switched on again.
    if (!ruby->IsActiveAndEnabled()) return false;
    // Ticks due by now, then the frame shows the markup built last.
    while (!ruby->Stopped() && engine::Time::timeAsDouble() + 1e-9 >= *nextTick) {
      ruby->_markup = TickMarkup(kana, ruby->displayLength, code);
      ++ruby->displayLength;
      *nextTick += period;
    }
    // The tick that brings displayLength to the reading's length ends here, so that frame already
    // shows the plain text. A finished message ends the reveal early in the same way.
    if (ruby->Stopped()) {
      stop();
      ruby->ShowAllRubyText();
      return true;
    }
    if (engine::ui::Text* t = ruby->rubyText.Get()) t->SetText(ruby->_markup);
    return true;
  });
  *handle = engine::MainLoop::Subscribe(engine::Phase::Update, 0, [tick, stop]() mutable {
    if (!tick()) stop();
  });
  _ticks = core::Disposable(stop);
}

void RubyItemController::ShowAllRubyText() {
  _ticks.Dispose();
  if (engine::ui::Text* text = rubyText.Get(); text && RubyPair) text->SetText(RubyPair->Kana);
}

void RubyItemController::HideRuby(float duration) {
  _hide.Dispose();
  _hide = Fade(
      this, duration,
      engine::WhileAlive(this,
                         [](RubyItemController* ruby, float e) {
                           if (auto* group = ruby->Group()) group->alpha = 1 - e;
                         }),
      engine::WhileAlive(this,
                         [](RubyItemController* ruby) {
                           if (auto* group = ruby->Group()) group->alpha = 0;
                         }),
      nullptr,
      // Runs while the label still has text.
      engine::WhileAlive(this, [](RubyItemController* ruby) {
        const engine::ui::Text* t = ruby->owner ? ruby->owner->uiText.Get() : nullptr;
        return t && !t->text.empty();
      }));
}

void RubyItemController::OnDestroy() {
  _ticks.Dispose();
  _hide.Dispose();
}

}  // namespace adv
