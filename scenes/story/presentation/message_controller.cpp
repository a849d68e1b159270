/*
 * Takes one story line from request to fully shown text. SetMessage works out the pace, fades the
 * window in through Show or fades the old label out, and hands over to ShowText, which lays the
 * line out and starts the per-frame reveal. The fades share showEvent, while isSkip and _isFinish
 * cut a running reveal short. Readings have to be registered before their line is laid out,
 * because ShowText then moves NextRubyList into RubyList and removes the old ruby labels.
 * Positions and counts are in UTF-16 units throughout, so that they match glyph indices.
 */
#include "scenes/story/presentation/message_controller.h"

#include <re2/re2.h>

#include <cmath>
#include <limits>

#include "base/round.h"
#include "base/text.h"
#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/loop/time.h"
#include "framework/debug.h"
#include "framework/observable_extension.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/fade.h"
#include "scenes/story/presentation/ruby_item_controller.h"
#include "ui/effects/hyphenation.h"

namespace adv {
namespace {

// A pace below this is not stepped: ShowTextInOrder completes such a line at the next update.
constexpr float kInstantInterval = 0.002f;

// The lazy group ends at the first closing tag, so two coloured words in a line are stripped
// separately.
const RE2& ColourPair() {
  static const RE2 re("<color=#[0-9A-Fa-f]+>(.*?)</color>");
  return re;
}
const RE2& SizePair() {
  static const RE2 re("<size=[0-9]+>(.*?)</size>");
  return re;
}
const RE2& PercentSizePair() {
  static const RE2 re("<size=([0-9]+)%>(.*?)</size>");
  return re;
}

// Keeps the inner text and drops its tags: "<size=20>大</size>" becomes "大".
std::string WithoutPairs(std::string text, const RE2& pair) {
  RE2::GlobalReplace(&text, pair, "\\1");
  return text;
}

// Percent sizes become sizes of the label's font; a message with a line break keeps them.
std::string ConvertPercentSizes(const std::string& message, int fontSize) {
  if (message.find('\n') != std::string::npos) return message;
  std::string out;
  // The search runs over the unchanged message, and match[0] points into it, so the pointer
  // difference below is a byte offset.
  re2::StringPiece input(message);
  std::string percent, inner;
  size_t last = 0;
  re2::StringPiece match[3];
  size_t pos = 0;
  while (pos < message.size() && PercentSizePair().Match(input, pos, message.size(), RE2::UNANCHORED, match, 3)) {
    const size_t begin = static_cast<size_t>(match[0].data() - message.data());
    out.append(message, last, begin - last);
    const double p = std::stod(std::string(match[1]));
    // Halves go to the even number: 25 % of a font size of 42 is 10.5 and becomes 10, 75 % is 31.5
    // and becomes 32.
    const auto size = static_cast<long long>(base::RoundHalfToEven(p * fontSize / 100.0));
    out += "<size=" + std::to_string(size) + ">" + std::string(match[2]) + "</size>";
    last = begin + match[0].size();
    pos = last;
  }
  out.append(message, last, std::string::npos);
  return out;
}

// Puts a space inside full-width brackets, so "「あ」" becomes "「 あ 」". SetMessage computes the pace
// from the text without these spaces.
std::string SpacedBrackets(std::string text) {
  for (const char* open : {"「", "『", "【", "（"}) text = base::Replace(text, open, std::string(open) + " ");
  for (const char* close : {"」", "』", "】", "）"}) text = base::Replace(text, close, std::string(" ") + close);
  return text;
}

manager::ADVManager* Story() { return manager::ADVManager::Instance(); }

}  // namespace

// A voice takes precedence over the speed table, and the table over the fixed defaults. With 40
// characters, a voice of 2.2 s and a ratio of 0.7, the result is (2.2 - 0.2) / 44 * 0.7, about
// 0.032 s.
float MessageController::CharacterInterval(int length, float voiceTime, bool& voiceLinked) {
  const core::UserSettingsManager* settings = core::UserSettingsManager::Instance;
  const manager::ADVManager* m = Story();
  voiceLinked = false;
  if (settings && settings->IsVoiceLink && std::fabs(voiceTime) > std::numeric_limits<float>::denorm_min()) {
    voiceLinked = true;
    const float ratio = m ? m->VoiceLinkRatio : 0.7f;
    // The 4 matches the extra steps in ShowTextInOrder and keeps the divisor above zero for an
    // empty line. The floor also catches voices shorter than 0.2 s, which would give a negative
    // pace.
    return std::max((voiceTime - 0.2f) / static_cast<float>(length + 4) * ratio, 0.016f);
  }
  // An index outside the table falls through to the default instead of reading past its end.
  if (settings && m && settings->TextShowInterval >= 0 &&
      settings->TextShowInterval < static_cast<int>(m->SetTextSpeed.size())) {
    return m->SetTextSpeed[static_cast<size_t>(settings->TextShowInterval)];
  }
  // A story without settings gets 0.016; the other cases that reach this line get 0.04.
  return m && !settings ? 0.016f : 0.04f;
}

// Leaves the node inactive, so the first SetMessage takes the path that fades the window in. The
// width is recorded before a layout can change it, for ResetText to restore.
void MessageController::Awake() {
  if (auto* group = OwnGroup()) group->alpha = 0;
  if (engine::ui::Text* label = uiText.Get()) {
    if (auto* rect = label->rectTransform()) _labelWidth = rect->RectSize().x;
  }
  GetNode()->SetActive(false);
}

// Ends the running fade and the stepped reveal along with the controller.
void MessageController::OnDestroy() {
  showEvent.Dispose();
  _reveal.Dispose();
  _labelGroup.Reset();
}

bool MessageController::IsActive() const { return GetNode() && GetNode()->ActiveSelf(); }

engine::ui::CanvasGroup* MessageController::OwnGroup() const {
  return GetNode() ? GetNode()->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

// Fades the label alone between two lines, while OwnGroup fades the whole controller. The lookup
// is repeated until it finds a group.
engine::ui::CanvasGroup* MessageController::LabelGroup() {
  if (!_labelGroup && uiText) _labelGroup = uiText->GetNode()->GetComponent<engine::ui::CanvasGroup>();
  return _labelGroup.Get();
}

void MessageController::SetAlpha(float alpha) {
  _alpha = alpha;
  if (auto* group = OwnGroup()) group->alpha = alpha;
}

// The image gets its own copy of its material, so changes made through the result stay with this
// image. Without an image the result is null and nothing is stored.
std::shared_ptr<engine::ui::Material> MessageController::Material() {
  if (!_material) {
    auto* image = GetNode()->GetComponent<engine::ui::Image>();
    if (!image) return nullptr;
    _material = image->material ? std::make_shared<engine::ui::Material>(*image->material)
                                : std::make_shared<engine::ui::Material>();
    image->material = _material;
  }
  return _material;
}

void MessageController::SetLabel(const std::string& text) {
  if (engine::ui::Text* label = uiText.Get()) label->SetText(text);
}

// A reveal step changes the ratio but not the text, so the mesh must be marked dirty for
// MessageText to run again.
void MessageController::Redraw() {
  if (engine::ui::Text* label = uiText.Get()) label->SetVerticesDirty();
}

// AddRubyText makes the ruby labels children of the label's node, which is why the search starts
// there.
void MessageController::RemoveRubyLabels() {
  if (!uiText) return;
  for (RubyItemController* ruby : uiText->GetNode()->GetComponentsInChildren<RubyItemController>(true)) {
    engine::Object::Destroy(ruby->GetNode());
  }
}

// Returns whether the line was already complete, so the caller knows if the tap may go on to the
// next line. On an unfinished line the reveal loop sees isSkip at its next update; a tap during
// the fade is picked up by ShowText.
bool MessageController::Skip() {
  isSkip = true;
  return _isFinish;
}

// An inactive controller is shown first, an active one fades its old text out, and both paths end
// in ShowText. The pace is fixed here, so a settings change during the fade does not affect this
// line.
void MessageController::SetMessage(const std::string& message, bool isAlreadyRead, bool continueText, bool clickWait,
                                   float voiceTime) {
  if (!uiText) return;
  bool voiceLinked = false;
  const float interval = CharacterInterval(static_cast<int>(base::Utf16Length(message)), voiceTime, voiceLinked);
  if (messageText) messageText->IsVoiceLink = voiceLinked;
  const core::UserSettingsManager* settings = core::UserSettingsManager::Instance;
  const manager::ADVManager* m = Story();
  // With this setting in auto mode the line counts as finished from the start, and the reveal loop
  // completes it at its first tick.
  const bool autoFinish = settings && settings->AutoShowNextText && m && m->AutoMode;
  const std::string spaced = SpacedBrackets(message);
  if (!IsActive()) {
    // Stays at 0 during the window's fade-in until MakeDisplayTextList has laid the new line out.
    if (auto* group = LabelGroup()) group->alpha = 0;
    isSkip = false;
    _isFinish = autoFinish;
    Show(engine::WhileAlive(this, [spaced, interval, isAlreadyRead, continueText, clickWait](MessageController* m) {
      m->ShowText(spaced, interval, isAlreadyRead, continueText, clickWait);
    }));
    return;
  }
  isSkip = false;
  _isFinish = autoFinish;
  const bool skipping = StorySkipping();
  for (RubyItemController* ruby : uiText->GetNode()->GetComponentsInChildren<RubyItemController>(true)) {
    ruby->HideRuby(skipping ? 0 : interval);
  }
  // Ends the fade still under way, so that its writes do not mix with those of the new one.
  showEvent.Dispose();
  auto begin = std::make_shared<bool>(false);
  showEvent = Fade(
      this, skipping ? 0 : 0.15f,
      engine::WhileAlive(this,
                         [](MessageController* c, float e) {
                           if (auto* group = c->LabelGroup()) group->alpha = 1 - e;
                         }),
      nullptr,
      engine::WhileAlive(this,
                         [spaced, interval, isAlreadyRead, continueText, clickWait](MessageController* c) {
                           c->showEvent = core::Disposable();
                           c->ShowText(spaced, interval, isAlreadyRead, continueText, clickWait);
                         }),
      engine::WhileAlive(this, [interval](MessageController* c) {
        return !(c->_isFinish || c->isSkip || c->_afterContinueText) && interval > kInstantInterval;
      }));
}

// The order matters: the layout fills formatedText and displayItemNum, which the skip and the
// reveal below rely on.
void MessageController::ShowText(const std::string& message, float interval, bool isAlreadyRead, bool continueText,
                                 bool clickWait) {
  RemoveRubyLabels();
  // The readings collected so far now belong to this line; clearing the moved-from list keeps them
  // off the next one.
  RubyList = std::move(NextRubyList);
  NextRubyList.clear();
  const core::UserSettingsManager* settings = core::UserSettingsManager::Instance;
  const engine::Color color =
      isAlreadyRead && settings && settings->IsSetAlreadyReadTextColor ? AlreadyReadTextColor : DefaultTextColor;
  // Read before the layout, which overwrites _afterContinueText with this line's own continueText.
  const bool continued = _afterContinueText;
  MakeDisplayTextList(message, color, continueText);
  if (continued) {
    if (manager::ADVManager* m = Story(); m && !m->Log.empty() && m->Log.back()) {
      // The joined text replaces the log entry of the first part. Breaks followed by a full-width
      // space go first, since removing the bare line feeds first would leave those spaces behind.
      m->Log.back()->Text = base::Replace(base::Replace(originalText, "\n\u3000", ""), "\n", "");
    }
  }
  if (isSkip) displayItemNum = static_cast<int>(base::Utf16Length(formatedText)) + 3;
  ShowTextInOrder(interval, clickWait);
}

// Fills three texts: originalText for the label, formatedText for counting the reveal, and allText
// for measuring. The last keeps size tags, because sizes change the glyph positions.
void MessageController::MakeDisplayTextList(const std::string& message, engine::Color color, bool continueText) {
  engine::ui::Text* label = uiText.Get();
  engine::ui::Text* measure = allText.Get();
  if (!_afterContinueText) {
    const std::string sized = ConvertPercentSizes(message, label->fontSize);
    originalText = HyphenationJpnMW::GetHyphenationText(*label, sized);
    formatedText = WithoutPairs(WithoutPairs(originalText, ColourPair()), SizePair());
    displayItemNum = 0;
    SetLabel("");
    if (measure) measure->SetText(WithoutPairs(originalText, ColourPair()));
  } else {
    // The old and new parts are laid out again as one text, and formatedText takes what follows
    // the old length. "前半、" has 3 units, so adding "つづき\nです" leaves "つづき\nです" to count.
    const size_t previous = base::Utf16Length(originalText);
    const std::string laid = HyphenationJpnMW::GetHyphenationText(*label, originalText + message);
    originalText = WithoutPairs(WithoutPairs(laid, ColourPair()), SizePair());
    if (measure) measure->SetText(WithoutPairs(laid, ColourPair()));
    displayItemNum = 0;
    formatedText = base::Utf16Substring(originalText, std::min(previous, base::Utf16Length(originalText)));
  }
  const manager::ADVManager* m = Story();
  // Measured on allText, since the label is empty or still holds the previous part at this point.
  if ((!m || m->MessageMode == 1) && measure) {
    if (auto* rect = label->rectTransform()) {
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, measure->preferredWidth());
    }
  }
  if (auto* group = LabelGroup()) group->alpha = 1;
  label->color = color;
  // Tells the next layout to append to this line instead of replacing it.
  _afterContinueText = continueText;
  if (IsSingleLineCentering && measure) {
    using engine::ui::TextAnchor;
    // allText also holds breaks made by the layout, message just the ones it came with. In mode 1
    // a line broken by the layout alone is aligned left; one with its own break, or with none, is
    // centred.
    const bool wrapped = measure->text.find('\n') != std::string::npos;
    TextAnchor anchor;
    if (!m) {
      anchor = wrapped ? TextAnchor::UpperCenter : TextAnchor::MiddleCenter;
    } else if (m->MessageMode == 1) {
      anchor = wrapped && message.find('\n') == std::string::npos ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
    } else if (m->MessageMode == 4) {
      anchor = TextAnchor::MiddleCenter;
    } else {
      anchor = TextAnchor::UpperLeft;
    }
    // Both texts need the same anchor, because rubies over the label are placed by the glyph
    // corners of allText.
    measure->alignment = anchor;
    label->alignment = anchor;
    label->SetVerticesDirty();
  }
}

// Brings an instant, skipped or aborted reveal to its final state in one go. A reveal that runs
// its full length does not come here, as the loop sets stopped itself.
void MessageController::CompleteReveal(float interval, bool clickWait) {
  if (messageText) messageText->ratio = 1;
  Redraw();
  // The highest count at which GetWordPosition still places rubies: for 8 units that is 11, while
  // 12 is refused.
  displayItemNum = static_cast<int>(base::Utf16Length(formatedText)) + 3;
  _isFinish = true;
  if (!clickWait) {
    // Set again: a line shown without a click wait is not cut short by the next one.
    SetLabel(originalText);
  }
  ShowRubies(interval);
}

void MessageController::ShowTextInOrder(float interval, bool clickWait) {
  auto reveal =
      engine::WhileAlive(this, [interval, clickWait](MessageController* c) { c->CompleteReveal(interval, clickWait); });
  if (interval < kInstantInterval) {
    SetLabel(originalText);
    // Shared with the callback, so that the callback can dispose the subscription it runs in.
    auto once = std::make_shared<core::Disposable>();
    // The one update ends even when the text is gone.
    *once = extensions::ObservableExtension::SubscribeWithoutException<int64_t>(
        extensions::ObservableExtension::EveryUpdate(this), [once, reveal](const int64_t&) mutable {
          once->Dispose();
          reveal();
        });
    return;
  }
  // By default the effect fades four characters in at once, so the last one needs steps after its
  // own to reach full alpha. Eight units take 12 steps, 0.48 s at 0.04 s each.
  const int n = static_cast<int>(base::Utf16Length(formatedText)) + 4;
  // Progress comes from the time since this start and not from a count of updates, so a slow frame
  // does not delay the line.
  const double t0 = engine::Time::timeAsDouble();
  SetLabel(originalText);
  if (messageText) messageText->ratio = 0;
  Redraw();
  auto loop = std::make_shared<core::Disposable>();
  // Shared by the loop and finish: whichever ends the reveal first sets it, so the completion runs
  // at most once.
  auto stopped = std::make_shared<bool>(false);
  // The reveal is over even when the text is gone.
  auto finish = [stopped, reveal]() mutable {
    if (*stopped) return;
    *stopped = true;
    reveal();
  };
  *loop = extensions::ObservableExtension::SubscribeWithoutException<int64_t>(
      extensions::ObservableExtension::EveryUpdate(this),
      engine::WhileAlive(this, [loop, stopped, finish, interval, n, t0](MessageController* c, const int64_t&) mutable {
        if (*stopped) return;
        if (c->_isFinish || c->isSkip || StorySkipping() || interval < kInstantInterval) {
          loop->Dispose();
          finish();
          return;
        }
        const double elapsed = engine::Time::timeAsDouble() - t0;
        // With 0.04 s per step and 8 characters, 0.22 s after the start gives a count of 5 and a
        // ratio of 5.5 / 12.
        c->displayItemNum = static_cast<int>(elapsed / interval);
        if (c->messageText) c->messageText->ratio = static_cast<float>(elapsed / interval / n);
        c->Redraw();
        if (c->displayItemNum >= n) {
          c->_isFinish = true;
          *stopped = true;
          loop->Dispose();
        }
        c->ShowRubies(interval);
        if (c->displayItemNum >= n && c->uiText) {
          for (RubyItemController* ruby :
               c->uiText->GetNode()->GetComponentsInChildren<RubyItemController>(true)) {
            ruby->ShowAllRubyText();
          }
        }
      }),
      finish);
  _reveal = *loop;
}

// With Skip at 1 or above the window appears and the continuation runs within this call; with Skip
// below 0 or no story, both wait for a fade of 0.2 s.
void MessageController::Show(manager::Callback onNext) {
  const manager::ADVManager* m = Story();
  if (m && m->Skip == 0) return;
  // Emptied before the node becomes active, so the previous line does not flash up.
  SetLabel("");
  GetNode()->SetActive(true);
  if (m && m->Skip >= 1) {
    SetAlpha(1);
    if (onNext) onNext();
    return;
  }
  showEvent.Dispose();
  auto shown = engine::WhileAlive(this, [](MessageController* m) {
    m->showEvent = core::Disposable();
    m->SetAlpha(1);
  });
  showEvent = Fade(
      this, 0.2f, engine::WhileAlive(this, [](MessageController* m, float e) { m->SetAlpha(e); }), nullptr,
      // The continuation runs even when the text is gone.
      [shown, onNext]() mutable {
        // Goes first because it clears showEvent: a fade started by the continuation would
        // otherwise lose its handle.
        shown();
        if (onNext) onNext();
      });
}

// A skipping story or force hides within this call; otherwise the window fades out over 0.2 s and
// the continuation follows.
void MessageController::Hide(manager::Callback onNext, bool force) {
  const manager::ADVManager* m = Story();
  if (m && m->Skip >= 1) {
    SetAlpha(0);
    GetNode()->SetActive(false);
    ResetText();
    if (onNext) onNext();
    return;
  }
  showEvent.Dispose();
  if (force) {
    SetAlpha(0);
    // Unlike the skipping path, the continuation runs here while the node is active and the text
    // still set.
    if (onNext) onNext();
    showEvent = core::Disposable();
    ResetText();
    GetNode()->SetActive(false);
    return;
  }
  auto hidden = engine::WhileAlive(this, [](MessageController* m) {
    m->showEvent = core::Disposable();
    m->GetNode()->SetActive(false);
    m->SetAlpha(0);
  });
  showEvent = Fade(
      this, 0.2f, engine::WhileAlive(this, [](MessageController* m, float e) { m->SetAlpha(1 - e); }),
      engine::WhileAlive(this,
                         [](MessageController* m) {
                           m->SetAlpha(0);
                           m->ResetText();
                         }),
      // The continuation runs even when the text is gone.
      [hidden, onNext]() mutable {
        // Goes first, so that a continuation which shows the next line is not switched off again.
        hidden();
        if (onNext) onNext();
      });
}

// Empties the label and undoes the width set by the layout. originalText and _afterContinueText
// stay as they are, so a continued line can still be appended afterwards.
void MessageController::ResetText() {
  _isFinish = true;
  formatedText.clear();
  SetLabel("");
  if (engine::ui::Text* label = uiText.Get()) {
    if (auto* rect = label->rectTransform()) {
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, _labelWidth);
    }
  }
  RemoveRubyLabels();
}

// Queues a reading for the next line and leaves the current RubyList alone. A negative index is
// raised to 0, the first occurrence.
void MessageController::RegisterRubyPair(std::string word, std::string kana, int index) {
  if (word.empty() || kana.empty()) {
    // An empty word or reading has no tick period and would match everywhere.
    core::Debug::LogWarning("Ruby ignored: empty word or reading (\"" + word + "\", \"" + kana + "\")");
    return;
  }
  auto pair = std::make_shared<RubyPair>();
  pair->Word = std::move(word);
  pair->Kana = std::move(kana);
  pair->Index = std::max(index, 0);
  NextRubyList.push_back(std::move(pair));
}

// Runs at each step of the reveal, so a word that has not been reached yet is simply tried again
// later.
void MessageController::ShowRubies(float interval) {
  for (const RubyPairPtr& pair : RubyList) pair->IsShow = AddRubyText(pair, interval);
}

// True ends the attempts for this pair: it is returned for a placed ruby and also when there is no
// prefab to place.
bool MessageController::AddRubyText(const RubyPairPtr& pair, float textInterval) {
  if (pair->IsShow) return true;
  const std::optional<engine::Vector3> position = GetWordPosition(pair->Word, pair->Index);
  if (!position) return false;
  engine::Node* prefab = RubyPrefab.Get();
  if (!prefab || !uiText) return true;
  engine::Node* node = engine::Node::Instantiate(*prefab, uiText->GetNode());
  node->SetActive(true);
  if (auto* ruby = node->GetComponent<RubyItemController>()) {
    ruby->owner = this;
    ruby->SetRuby(pair, *position, textInterval, uiText->color);
  }
  return true;
}

// Centres the reading between the first glyph's top left corner and a corner at the word's end.
// With glyphs 10 wide, the second "空" of "空と空だ" spans x 20 to 30, so its reading sits at 25, 7
// above the top.
std::optional<engine::Vector3> MessageController::GetWordPosition(const std::string& word, int index) const {
  const engine::ui::Text* measure = allText.Get();
  const engine::ui::Text* label = uiText.Get();
  if (!measure || !label) return std::nullopt;
  const int complete = static_cast<int>(base::Utf16Length(formatedText)) + 4;
  int p = -1;
  for (int k = 0; k <= index; ++k) {
    // Continues one unit after the last hit, so occurrences may overlap: "ああ" is found at 0 and 1
    // in "あああ".
    p = base::Utf16IndexOf(measure->text, word, static_cast<size_t>(p + 1));
    if (p < 0 || displayItemNum >= complete || p > displayItemNum) return std::nullopt;
  }
  // Keeps its capacity between calls, since this runs for waiting rubies at each step of the
  // reveal.
  thread_local std::vector<engine::Vector3> corners;
  measure->GetGlyphCorners(corners);
  const long long count = static_cast<long long>(corners.size());
  const long long length = static_cast<long long>(base::Utf16Length(word));
  if (count <= 4LL * p) return std::nullopt;
  engine::Vector3 b;
  // Four corners per glyph, so this is the bottom left of the glyph after the word. A word of
  // length 1 at position 2 uses corner 15.
  if (count > 4 * (p + length) + 3) {
    b = corners[static_cast<size_t>(4 * (p + length) + 3)];
  } else if (length > 0 && count > 4 * (p + length - 1) + 2) {
    // The word ends the text: the bottom right of its last glyph.
    b = corners[static_cast<size_t>(4 * (p + length - 1) + 2)];
  } else {
    return std::nullopt;
  }
  // A scale of 0 counts as 1 to avoid dividing by zero.
  const float ppu = label->pixelsPerUnit != 0 ? label->pixelsPerUnit : 1;
  const engine::Vector3 a = corners[static_cast<size_t>(4 * p)];
  const float ax = a.x / ppu, ay = a.y / ppu, bx = b.x / ppu;
  return engine::Vector3{static_cast<float>(base::RoundHalfToEven((ax + bx) * 0.5)),
                         static_cast<float>(base::RoundHalfToEven(ay + 7)), 0};
}

}  // namespace adv
