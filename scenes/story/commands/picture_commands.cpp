/*
 * Runs the commands that show, move, animate and erase portraits, sprites and backgrounds. Each
 * Call finds its slot by the command's number, fills in missing arguments from the slot's present
 * state, and hands the work to the slot or the background. Longer work runs as a detached
 * coroutine that checks after its waits whether the story manager is still the current one. `next`
 * either travels into the slot's arguments or is called here, depending on who knows when the step
 * is over. Route points are the exception to this direct path: they gather on the manager until a
 * movement command uses them.
 */
#include "scenes/story/commands/picture_commands.h"

#include <cmath>

#include "base/parse.h"
#include "base/text.h"
#include "binding/color_binders.h"
#include "engine/platform/json.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/transition.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/commands/flag_commands.h"
#include "scenes/story/commands/flow_commands.h"
#include "scenes/story/commands/message_markup.h"
#include "scenes/story/resource_manager.h"

namespace adv::commands {
namespace {

using manager::ADVManager;
using manager::IBustshotController;
using Transition = adv::common::Transition;

// Compares pointers without touching `manager`, so it also works after the manager is gone.
// Coroutines call it after a wait, before they use the manager or a slot again.
bool Alive(ADVManager* manager) { return ADVManager::Instance() == manager; }

void NotImplemented(const ScriptCommand& command) {
  core::Debug::LogWarning(command.action + " " + command.subAction + " is not implemented " + command.code);
}

float Duration(const ScriptCommand& command, int skip, float defaultMilliseconds) {
  // Only normal play, with a negative skip, takes time; restoring and skipping both get 0.
  return skip < 0 ? command.GetTime(defaultMilliseconds) : 0.0f;
}

// The FILE list with an empty first name standing for the slot's base layer; the first name
// joins the seen pictures.
std::optional<std::vector<std::string>> Files(const ScriptCommand& command, const IBustshotController& slot) {
  auto files = command.GetArray("FILE", U'+');
  // No FILE at all is passed on as none, which is different from a list with an empty first name.
  if (!files || files->empty()) return files;
  // On a slot whose base layer is `girl`, `+smile` becomes `girl` and `smile`, so an overlay can
  // change without naming the base again.
  if (files->front().empty()) {
    const auto layers = slot.GetTextureFileName();
    files->front() = layers.empty() ? std::string() : layers.front();
  }
  // Only the base picture is recorded as seen, not its overlays.
  if (!files->front().empty()) AddOnce(*GlobalRecord().AlreadySawCGList, files->front());
  return files;
}

// Start position, movement and pivot shared by show and erase.
struct Placement {
  int ix, iy, iz, dx, dy, dz, ox, oy;
  bool isSetX, isSetY, isSetZ, isSetPivotX, isSetPivotY;
};

// Copies a placement into show or erase arguments.
template <class Args>
void Apply(const Placement& p, Args& a) {
  a.ix = static_cast<float>(p.ix);
  a.iy = static_cast<float>(p.iy);
  a.iz = static_cast<float>(p.iz);
  a.dx = static_cast<float>(p.dx);
  a.dy = static_cast<float>(p.dy);
  a.dz = static_cast<float>(p.dz);
  a.ox = static_cast<float>(p.ox);
  a.oy = static_cast<float>(p.oy);
  a.isSetX = p.isSetX;
  a.isSetY = p.isSetY;
  a.isSetZ = p.isSetZ;
  a.isSetPivotX = p.isSetPivotX;
  a.isSetPivotY = p.isSetPivotY;
}

Placement Place(const ScriptCommand& c, const IBustshotController& slot) {
  Placement p{};
  const bool active = slot.IsActive();
  // A visible slot starts from where it stands. An empty one starts at its target, so without IX
  // the picture appears in place: an absolute X of 100 gives a start of 100.
  if (active) {
    p.ix = c.GetIX(slot.PosX());
    p.iy = c.GetIY(slot.PosY());
    p.iz = c.GetIZ(slot.lastScale_z());
  } else {
    p.ix = c.GetIX(c.GetAbsolute("X", 0));
    p.iy = c.GetIY(c.GetAbsolute("Y", 0));
    p.iz = c.GetIZ(c.GetAbsolute("Z", 0));
  }
  // Tells the slot whether the start is binding. On a visible slot without IX the flag stays
  // false, and the start is only the position read above.
  p.isSetX = c.IsSet("IX") || !active;
  p.isSetY = c.IsSet("IY") || !active;
  p.isSetZ = c.IsSet("IZ") || !active;
  // The movement is worked out against the start, so ix, iy and iz must be settled first.
  p.dx = c.GetLocal("X", p.ix);
  p.dy = c.GetLocal("Y", p.iy);
  p.dz = c.GetLocal("Z", p.iz);
  p.ox = c.GetOX(0);
  p.oy = c.GetOY(0);
  p.isSetPivotX = c.IsSet("OX");
  p.isSetPivotY = c.IsSet("OY");
  return p;
}

// Takes the command by value because the coroutine outlives the call that started it. The slot's
// state is read before the first wait, and `next` goes into the arguments, so Show decides when
// the script continues.
engine::Task<void> ShowPortrait(ADVManager* manager, ScriptCommand c, IBustshotController* slot,
                                std::function<void()> next, manager::EaseFunction ease, int skip) {
  const bool active = slot->IsActive();
  manager::BustshotShowArgs a;
  a.filenames = Files(c, *slot);
  const Placement p = Place(c, *slot);
  a.cx = c.Get<int32_t>("CX", -1);
  a.cy = c.Get<int32_t>("CY", -1);
  // CZ is a percentage: 100 gives a factor of 1.
  a.cz = c.Get<float>("CZ", 100) / 100;
  a.flipType = Bustshot::FlipType(c.Get<std::string>("TEXTURETYPE", ""), slot->FlipType());
  a.rotation = c.GetRotation(active ? slot->lastRotation_z() : 0.0f);
  a.alpha = c.GetAlpha();
  // An empty slot starts fully transparent, so that the first picture fades up to the requested
  // alpha.
  if (!active) slot->SetAlpha(0);
  a.order = c.GetOrder(slot->order());
  a.duration = Duration(c, skip, 500);
  a.isAsync = c.async;
  a.onNext = std::move(next);
  a.ease = std::move(ease);
  const bool withText = c.IsSet("TEXT");
  // TEXT without FILE changes only the writing. No files and no placement are passed then, and
  // `isText` marks the request.
  if (!withText || c.IsSet("FILE")) {
    Apply(p, a);
  } else {
    a.filenames.reset();
    a.cx = a.cy = -1;
    a.cz = 1;
    a.isText = true;
  }
  if (!withText) {
    co_await slot->Show(std::move(a));
    co_return;
  }
  const std::string text = RewriteMessageMarkup(c.Get<std::string>("TEXT", ""));
  const int tx = c.Get<int32_t>("TX", 0);
  const int ty = c.Get<int32_t>("TY", 0);
  // The text box reaches to the edge of a 1920 × 1080 area by default: with TX at 320 the width is
  // 1600.
  const int tw = c.Get<int32_t>("TW", 1920 - tx);
  const int th = c.Get<int32_t>("TH", 1080 - ty);
  // A colour that cannot be parsed falls back to opaque white.
  const engine::Color color =
      core::binder::ParseHtmlColor(c.Get<std::string>("TC", "#FFFFFF")).value_or(engine::Color{1, 1, 1, 1});
  const int ts = c.Get<int32_t>("TS", 60);
  const manager::TextAnchor anchor = Bustshot::Anchor(c.Get<std::string>("ALIGN", "LEFT"));
  const std::string effect = c.Get<std::string>("TEXTEFFECT", "OUTLINE");
  co_await slot->Show(std::move(a));
  // Show may take a while; the text is set only if the manager is still current.
  if (!Alive(manager)) co_return;
  slot->SetText(text, tx, ty, tw, th, ts, color, anchor, effect);
}

void ErasePortrait(const ScriptCommand& c, IBustshotController* slot, std::function<void()> next,
                   manager::EaseFunction ease, int skip) {
  // Uses the same placement rules as showing, so an erase without coordinates leaves from the
  // present position.
  const Placement p = Place(c, *slot);
  manager::BustshotEraseArgs a;
  Apply(p, a);
  a.rotation = c.GetRotation(slot->IsActive() ? slot->lastRotation_z() : 0.0f);
  a.order = c.GetOrder(slot->order());
  a.duration = Duration(c, skip, 500);
  a.isAsync = c.async;
  a.onNext = std::move(next);
  a.ease = std::move(ease);
  slot->Erase(std::move(a));
}

// "<keyword> change <set>[:ms] ... <name>:<ms>": layer sets switched at their times.
void ChangeLayers(ADVManager* manager, const CommandPtr& command, IBustshotController* slot,
                  std::function<void()> next, int skip) {
  // For `x change a+b:200 c:500 end:1000`, the loop collects the layers a and b at 0.2 seconds and
  // c at 0.5, and the final token gives a total of 1 second. The first two tokens are the keyword
  // and `change`, and the name in the last one is not used.
  const std::vector<std::string> tokens = base::Split(command->line, U' ');
  std::optional<int32_t> total;
  if (tokens.size() >= 3) {
    const std::string& last = tokens.back();
    const size_t colon = last.find(':');
    if (colon != std::string::npos) total = base::TryParseInt32(last.substr(colon + 1));
  }
  if (!total) {
    ReportAndContinue(manager, "change needs a final name:milliseconds token", command->code, std::move(next));
    return;
  }
  std::vector<std::vector<std::string>> sets;
  std::vector<float> times;
  // Stops before the final token, which holds the total and not a set.
  for (size_t i = 2; i + 1 < tokens.size(); ++i) {
    std::string list = tokens[i];
    float time = 0;
    if (const size_t colon = list.find(':'); colon != std::string::npos) {
      // A time that is missing or not a number counts as 0.
      time = static_cast<float>(base::TryParseInt32(list.substr(colon + 1)).value_or(0)) / 1000.0f;
      list = list.substr(0, colon);
    }
    // A temporary command lets Files treat the set like a FILE argument. All sets are resolved
    // before the slot changes, so an empty base name in a later set still means the layer shown at
    // the start.
    ScriptCommand files;
    files.Set("FILE", list);
    sets.push_back(Files(files, *slot).value_or(std::vector<std::string>{}));
    times.push_back(time);
  }
  // Counted here because the next call moves the sets away.
  const int count = static_cast<int>(sets.size());
  slot->ChangeLayersAtIntervals(std::move(sets), skip < 0 ? static_cast<float>(*total) / 1000.0f : 0.0f,
                                std::move(times), count, skip >= 0);
  // The script goes on at once; the layers switch while later lines run.
  next();
}

// Hides the message window, waits for that, and then shows or erases the background. Holding the
// shared command keeps the reference to its sub-action valid across the waits.
engine::Task<void> RunBackground(ADVManager* manager, CommandPtr command, std::function<void()> next, int skip) {
  auto* window = manager->presentation.window;
  const std::string mask = command->Get("MASK").value_or("");
  // A background restored while loading appears at once, even when the skip value says normal
  // play.
  const float time = skip < 0 && manager->IsLoadEnd() ? command->GetTime(500) : 0.0f;
  // Turns the window's callback into something to wait on. Without a window it has to be completed
  // right here, or the wait below would not end.
  auto hidden = std::make_shared<engine::TaskCompletionSource<void>>();
  if (window) {
    window->Hide([hidden] { hidden->TrySetResult(); }, false, 0.2f);
  } else {
    hidden->TrySetResult();
  }
  const std::optional<std::string> file = command->Get("FILE");
  if (file && !file->empty()) AddOnce(*GlobalRecord().AlreadySawCGList, *file);
  co_await hidden->GetTask();
  if (!Alive(manager)) co_return;
  auto* background = manager->presentation.background;
  const std::string& sub = command->subAction;
  if (sub == "erase") {
    // The window can be active again after the first wait, so an erase hides it once more.
    if (window && window->isActive()) {
      auto again = std::make_shared<engine::TaskCompletionSource<void>>();
      window->Hide([again] { again->TrySetResult(); }, false, 0.2f);
      co_await again->GetTask();
      if (!Alive(manager)) co_return;
    }
    if (background) {
      // `next` goes to the background when there is one and is called here otherwise, so just one
      // side gets it.
      background->Erase(mask, time, next, false, 0, 50, 0, nullptr);
    } else {
      next();
    }
  } else if (sub == "rotate" || sub == "scroll" || sub == "quake" || sub == "quakestop" || sub == "enlarge" ||
             sub == "wait") {
    NotImplemented(*command);
    next();
  } else if (background) {
    co_await background->Show(file.value_or(""), mask, time, next, false, 0, 50, 0, nullptr);
  } else {
    next();
  }
}

std::string WithoutSuffix(std::string name, std::string_view suffix) {
  // Compares with exact case and changes nothing when the suffix is absent; a name equal to the
  // suffix becomes empty.
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.resize(name.size() - suffix.size());
  }
  return name;
}

// Loads the picture or animation first, shows it second and starts playback last; `next` follows
// only after all three. TYPE 0 is a plain picture, 3 and 4 are animations timed by the command,
// and the other values take their length from a description file.
engine::Task<void> Draw(ADVManager* manager, CommandPtr command, IBustshotController* slot,
                        std::function<void()> next) {
  const ScriptCommand& c = *command;
  // Remembered before loading, because the start flags below need the state from before this
  // command.
  const bool active = slot->IsActive();
  const int ix = c.GetX(0);
  const int iy = c.GetY(0);
  const int iz = c.GetZ(0);
  const int ox = c.GetOX(0);
  const int oy = c.GetOY(0);
  const float rotation = c.GetRotation(active ? slot->lastRotation_z() : 0.0f);
  const float alpha = c.GetAlpha();
  if (!active) slot->SetAlpha(0);
  float duration = c.GetTime(500);
  const int type = c.Get<int32_t>("TYPE", 0);
  const std::string file = c.Get<std::string>("FILE", "");
  if (type == 0) {
    std::vector<std::string> layers(1, file);
    co_await slot->SetLayers(std::move(layers), duration, -1, -1, 1, 0, 1, false);
  } else if (type == 3 || type == 4) {
    co_await slot->SetAnimation(file, duration);
  } else {
    // Each suffix is tried once, `.bm` first: `fire.bm` and `fire.json` both give `fire`, while
    // `fire.bm.json` gives `fire.bm`.
    const std::string name = WithoutSuffix(WithoutSuffix(file, ".bm"), ".json");
    auto text = co_await manager::ResourceManager::LoadBmJson(name, true);
    if (!Alive(manager)) co_return;
    std::optional<BMJson> description;
    if (text) {
      description = BMJson::CreateFromJSON(text->Text());
      // The asset can be released at once because the description holds only numbers copied from
      // it.
      kavro::addressable::AddressablesUtil::ReleaseAsset(text);
    }
    // A missing frame rate is read as 0 and has to stop here, before the division. The error is
    // reported and the script goes on.
    if (!description || description->framerate == 0) {
      co_await manager->InvokeError("animation description missing or without a frame rate: " + name, c.code);
      if (!Alive(manager)) co_return;
      next();
      co_return;
    }
    // Frames divided by frames per second: 90 at 30 gives 3 seconds, which replaces the TIME
    // argument.
    duration = static_cast<float>(description->duration) / static_cast<float>(description->framerate);
    co_await slot->SetAnimation(file, duration);
  }
  if (!Alive(manager)) co_return;
  manager::BustshotShowArgs a;
  a.ix = static_cast<float>(ix);
  a.iy = static_cast<float>(iy);
  a.iz = static_cast<float>(iz);
  a.ox = static_cast<float>(ox);
  a.oy = static_cast<float>(oy);
  a.rotation = rotation;
  a.duration = duration;
  a.alpha = alpha;
  a.order = c.GetOrder(slot->order());
  a.ease = TweenSigmoid;
  a.isSetX = c.IsSet("X") || !active;
  a.isSetY = c.IsSet("Y") || !active;
  a.isSetZ = c.IsSet("Z") || !active;
  a.isSetPivotX = c.IsSet("OX");
  a.isSetPivotY = c.IsSet("OY");
  co_await slot->Show(std::move(a));
  if (!Alive(manager)) co_return;
  // TYPE 2 passes false and the other animated types pass true; a plain picture starts nothing.
  if (type == 2) {
    slot->StartAnimation(false);
  } else if (type != 0) {
    slot->StartAnimation(true);
  }
  next();
}

// An integer that must be given; none (reported) otherwise.
std::optional<int32_t> Required(const ScriptCommand& command, const std::string& key) {
  auto text = command.Get(key);
  // A missing key and a text that is not a number both give none.
  return text ? base::TryParseInt32(*text) : std::nullopt;
}

engine::Task<void> Animate(ADVManager* manager, CommandPtr command, IBustshotController* slot,
                           std::function<void()> next) {
  const ScriptCommand& c = *command;
  const auto ox = Required(c, "OX"), oy = Required(c, "OY"), interval = Required(c, "INTERVAL"),
             pattern = Required(c, "PATTERN");
  // These four have no default, so one missing value reports the line and leaves the sprite as it
  // was.
  if (!ox || !oy || !interval || !pattern) {
    ReportAndContinue(manager, "@AnimateSprite needs OX, OY, INTERVAL and PATTERN as integers", c.code,
                      std::move(next));
    co_return;
  }
  if (c.IsSet("ORDER")) {
    slot->SetOrder(c.Get<int32_t>("ORDER", slot->order()));
    // A changed order needs a new sort. `bustshots` exists here because the slot was obtained from
    // it.
    manager->presentation.bustshots->Sort();
  }
  slot->SetAlpha(c.GetAlpha());
  co_await slot->SetAnimationSprite(c.Get<std::string>("FILE", ""), c.GetX(0), c.GetY(0), *ox, *oy, *interval,
                                    *pattern);
  if (!Alive(manager)) co_return;
  next();
}

IBustshotController* Sprite(ADVManager* m, const ScriptCommand& c) {
  // Null when the presentation has no portraits at all, so callers have to check before use.
  return m->presentation.bustshots ? m->presentation.bustshots->GetSprite(c.number) : nullptr;
}
IBustshotController* Portrait(ADVManager* m, const ScriptCommand& c) {
  return m->presentation.bustshots ? m->presentation.bustshots->GetBustshot(c.number) : nullptr;
}

}  // namespace

float TweenSigmoid(float v) { return Transition::Ease(v, 1, Transition::EaseType::SIGMOID); }

std::optional<BMJson> BMJson::CreateFromJSON(std::string_view text) {
  auto json = engine::platform::ParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  BMJson out;
  // Missing fields become 0, and the caller rejects a frame rate of 0. Text that is not a JSON
  // object gives none.
  out.framerate = engine::platform::JsonGet<int>(*json, "framerate", 0);
  out.num = engine::platform::JsonGet<int>(*json, "num", 0);
  out.duration = engine::platform::JsonGet<int>(*json, "duration", 0);
  return out;
}

manager::EaseFunction Bustshot::EaseByName(std::string_view ease) {
  const std::string name = base::ToUpperInvariant(ease);
  if (name == "LINEAR") return Scene::Linear;
  if (name == "IN") return Scene::EaseIn;
  if (name == "OUT") return Scene::EaseOut;
  // Unlisted names end here too, including `InOut`, which Call uses when the line has no EASE.
  return TweenSigmoid;
}

int Bustshot::FlipType(std::string_view textureType, int current) {
  const std::string type = base::ToUpperInvariant(textureType);
  // No type keeps the present flip. A type that is given but not listed returns 0, so it takes an
  // existing flip away.
  if (type.empty()) return current;
  if (type == "FLIP" || type == "FLIPX") return 1;
  if (type == "FLIPY") return 2;
  if (type == "FLIPXY") return 3;
  return 0;
}

manager::TextAnchor Bustshot::Anchor(std::string_view align) {
  using manager::TextAnchor;
  const std::string a = base::ToUpperInvariant(align);
  if (a == "TOP" || a == "TOPCENTER") return TextAnchor::UpperCenter;
  if (a == "RIGHT" || a == "TOPRIGHT") return TextAnchor::UpperRight;
  if (a == "MIDDLELEFT") return TextAnchor::MiddleLeft;
  if (a == "CENTER" || a == "MIDDLECENTER") return TextAnchor::MiddleCenter;
  if (a == "MIDDLERIGHT") return TextAnchor::MiddleRight;
  if (a == "BOTTOMLEFT") return TextAnchor::LowerLeft;
  if (a == "BOTTOM" || a == "BOTTOMCENTER") return TextAnchor::LowerCenter;
  if (a == "BOTTOMRIGHT") return TextAnchor::LowerRight;
  // `LEFT`, the default, and unknown names end here. Single words lean to the top: `RIGHT` is the
  // upper right corner.
  return TextAnchor::UpperLeft;
}

void Bustshot::Call(const CommandPtr& command, std::function<void()> next, int skipMode) {
  skip = skipMode;
  IBustshotController* slot = command->action == "sprite" ? Sprite(Manager, *command) : Portrait(Manager, *command);
  // Without a slot there is nothing to draw, but the script must still go on.
  if (!slot) {
    next();
    return;
  }
  manager::EaseFunction ease = EaseByName(command->Get<std::string>("EASE", "InOut"));
  // The short forms rewrite a copy of the line.
  ScriptCommand c = *command;
  std::string sub = command->subAction;
  int jumpLength = 0;
  // `<120` becomes X -120 and `>120` becomes X 120, both without FILE, so the shown picture moves.
  // `^30` and `_30` become jumps of -30 and 30. An inactive slot ignores all four.
  if (!sub.empty() && (sub[0] == '<' || sub[0] == '>' || sub[0] == '^' || sub[0] == '_')) {
    if (!slot->IsActive()) {
      next();
      return;
    }
    const std::optional<int32_t> n = base::TryParseInt32(sub.substr(1));
    if (!n) {
      ReportAndContinue(Manager, "short form without a number: " + sub, command->code, std::move(next));
      return;
    }
    if (sub[0] == '<' || sub[0] == '>') {
      // Widened before the sign changes, because the smallest 32-bit number has no positive
      // counterpart.
      c.Set("X", std::to_string(sub[0] == '<' ? -static_cast<int64_t>(*n) : *n));
      c.Unset("FILE");
    } else {
      jumpLength = sub[0] == '^' ? -*n : *n;
      sub = "**INTERNAL**_jump";
    }
  }
  if (sub == "erase") {
    ErasePortrait(c, slot, std::move(next), std::move(ease), skip);
  } else if (sub == "quake") {
    const int level = c.Get<int32_t>("LEVEL", 10);
    const int vector = c.Get<int32_t>("VECTOR", 0);
    const float time = c.GetTime(0);
    // A negative time in normal play passes true and a nominal length of 1 instead of a duration.
    // Otherwise the given time is used, or 0 while skipping or restoring.
    if (skip < 0 && time < 0) {
      slot->Quake(level, vector, 1, true, nullptr);
    } else {
      slot->Quake(level, vector, skip < 0 ? time : 0.0f, false, nullptr);
    }
    // The script does not wait for the shaking to end.
    next();
  } else if (sub == "quakestop") {
    next();
    slot->StopQuake();
  } else if (sub == "change") {
    ChangeLayers(Manager, command, slot, std::move(next), skip);
  } else if (sub == "**INTERNAL**_jump") {
    slot->Jump(0, jumpLength, Duration(c, skip, 250), c.async, c.GetOrder(slot->order()), std::move(next));
  } else if (sub == "order" || sub == "mono" || sub == "nega" || sub == "recip" || sub == "recipL50D50" ||
             sub == "recipR50D50" || sub == "repeat") {
    // These are logged and passed over, so an old script line does not stop the story.
    NotImplemented(c);
    next();
  } else {
    // Sub-actions not named above count as a show, and so do the `<` and `>` forms with their
    // rewritten X.
    engine::Forget(ShowPortrait(Manager, std::move(c), slot, std::move(next), std::move(ease), skip));
  }
}

void BG::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  engine::Forget(RunBackground(Manager, command, std::move(next), skip));
}

void DrawSprite::Call(const CommandPtr& command, std::function<void()> next, int) {
  IBustshotController* slot = Sprite(Manager, *command);
  if (!slot) {
    next();
    return;
  }
  engine::Forget(Draw(Manager, command, slot, std::move(next)));
}

void FadeSprite::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  IBustshotController* slot = Sprite(Manager, *command);
  if (!slot) {
    next();
    return;
  }
  // Missing coordinates keep the present position, so the sprite fades where it stands.
  const int x = command->GetAbsolute("X", slot->PosX());
  const int y = command->GetAbsolute("Y", slot->PosY());
  slot->Erase(x, y, Duration(*command, skip, 500), 0, command->async, command->GetOrder(slot->order()), TweenSigmoid,
              std::move(next));
}

void AnimateSprite::Call(const CommandPtr& command, std::function<void()> next, int) {
  IBustshotController* slot = Sprite(Manager, *command);
  if (!slot) {
    next();
    return;
  }
  engine::Forget(Animate(Manager, command, slot, std::move(next)));
}

void FloatBustshot::Call(const CommandPtr& command, std::function<void()> next, int) {
  IBustshotController* slot = Portrait(Manager, *command);
  const int initSpeed = command->Get<int32_t>("INIT_SPEED", 0);
  const int vector = command->Get<int32_t>("VECTOR", 0);
  // Tested before the slot, so a faulty line is reported even when the portrait is missing.
  if (vector == 0) {
    // The floating would have no finite period.
    ReportAndContinue(Manager, "@FloatBustshot needs a VECTOR other than 0", command->code, std::move(next));
    return;
  }
  const float x = static_cast<float>(command->GetX(0));
  const float y = static_cast<float>(command->GetY(0));
  const float z = static_cast<float>(command->GetZ(0));
  const float length = std::sqrt(x * x + y * y + z * z);
  // Scaled to length 1: (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). With no direction given,
  // the zero vector avoids a division by 0.
  const engine::Vector3 direction = length > 0 ? engine::Vector3(x / length, y / length, z / length) : engine::Vector3();
  if (slot) slot->Float(initSpeed, vector, direction, command->GetTime(500));
  next();
}

void StopBustshotFloating::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (IBustshotController* slot = Portrait(Manager, *command)) slot->StopFloat();
  next();
}

void RegisterRouteInfo::Call(const CommandPtr& command, std::function<void()> next, int) {
  Transition::Control point;
  // The vertical axis is turned over: a Y of 100 is stored as -100.
  point.position = engine::Vector3(static_cast<float>(command->GetX(0)), static_cast<float>(-command->GetY(0)), 0);
  point.z = command->GetZ(0);
  point.rotation = static_cast<float>(command->Get<int32_t>("ROTATION", 0));
  point.alpha = command->GetAlpha();
  Manager->routesCache.push_back(point);
  // Point and duration are added together, so equal positions in the two lists belong to each
  // other.
  Manager->controlDurationsCache.push_back(command->GetTime(500));
  next();
}

void StartMovementOfBSByRouteInfo::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (IBustshotController* slot = Portrait(Manager, *command)) {
    std::vector<Transition::Control> routes = Manager->routesCache;
    // The size comes from the portrait that will move, which was not known when the points were
    // registered.
    for (auto& point : routes) point.size = slot->Size();
    slot->StartMovement(std::move(routes), Manager->controlDurationsCache, command->Get<int32_t>("COUNT", 1),
                        nullptr);
  }
  // Emptied even without a portrait, or the unused points would join the next route.
  Manager->routesCache.clear();
  Manager->controlDurationsCache.clear();
  next();
}

void StopMovement::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (IBustshotController* slot = Portrait(Manager, *command)) slot->StopMovement();
  next();
}

void ScrollSpriteContinuously::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (IBustshotController* slot = Sprite(Manager, *command)) {
    slot->ScrollSpriteContinuously(command->Get<int32_t>("VECTOR", 640));
  }
  next();
}

}  // namespace adv::commands
