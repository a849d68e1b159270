/*
 * Carries out film, flash, quake, zoom, telop and battle lines by turning their parameters into
 * calls on the manager's presentation objects. An effect the story should wait for receives `next`
 * and runs it when done; a flash, quake or zoom whose object is null goes on at once. Telop and
 * Battle chain steps through callbacks that may run late, so these first compare their saved
 * manager with the current instance and stop if they differ.
 */
#include "scenes/story/commands/effect_commands.h"

#include <cmath>

#include "base/parse.h"
#include "base/text.h"
#include "binding/color_binders.h"
#include "framework/adv_start_fields.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/commands/flag_commands.h"
#include "scenes/story/commands/flow_commands.h"
#include "scenes/story/commands/message_command.h"

namespace adv::commands {
namespace {

using manager::ADVManager;
using manager::FilmMode;

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

// A fade of TIME ms (default 500), 0 while skipping or restoring.
float FadeDuration(const ScriptCommand& command, int skip) { return skip < 0 ? command.GetTime(500) : 0.0f; }

// Empty when the line has no RGB or its text gives no colour, which lets callers fall back to a
// film type or to white.
std::optional<engine::Color> Rgb(const ScriptCommand& command) {
  auto text = command.Get("RGB");
  return text ? core::binder::ParseHtmlColor(*text) : std::nullopt;
}

void SetFilm(ADVManager* m, engine::Color color, float duration, FilmMode mode, std::function<void()> next) {
  if (m->presentation.film) {
    m->presentation.film->SetFilm(color, duration, mode, std::move(next));
  } else {
    next();
  }
}

void EraseFilm(ADVManager* m, float duration, std::function<void()> next) {
  if (m->presentation.film) {
    m->presentation.film->Erase(duration, std::move(next));
  } else {
    next();
  }
}

void Shake(ADVManager* m, const ScriptCommand& command, float duration, std::function<void()> next) {
  auto* background = m->presentation.background;
  if (!background) {
    next();
    return;
  }
  background->Quake(command.Get<int32_t>("LEVEL", 10), command.Get<int32_t>("VECTOR", 0), duration, duration < 0,
                    std::move(next));
}

manager::EaseFunction ZoomEase(int kind) {
  switch (kind) {
    case 1:
      return Scene::EaseIn;
    case 2:
      return Scene::EaseOut;
    case 3:
      return Scene::EaseInOut;
    default:
      return Scene::Linear;
  }
}

// Hides the message window (0.2 s) and then runs `then`.
void AfterWindowHidden(ADVManager* m, std::function<void()> then) {
  if (m->presentation.window) {
    m->presentation.window->Hide(std::move(then), false, 0.2f);
  } else {
    then();
  }
}

void ShowTelop(ADVManager* m, CommandPtr command, std::function<void()> next, int skip) {
  auto* telop = m->presentation.telop;
  const std::string text = command->Get<std::string>("TEXT", "");
  const std::string alignName = base::ToUpperInvariant(command->Get<std::string>("ALIGN", "LEFT"));
  const manager::TelopAlign align = alignName == "RIGHT"    ? manager::TelopAlign::right
                                    : alignName == "CENTER" ? manager::TelopAlign::center
                                                            : manager::TelopAlign::left;
  // The default is written as 0.5 ms.
  const float time = m->Skip < 0 ? command->GetTime(0.5f) : 0.0f;
  const bool clickWait = base::ToUpperInvariant(command->Get<std::string>("CLICKWAIT", "TRUE")) == "TRUE";
  // The auto-click time is good for one telop line: it is read here and set back to -1 before the
  // branches, so an erase uses it up too.
  const float autoClickWait = m->AutoClickWait;
  m->AutoClickWait = -1;
  if (command->subAction == "erase") {
    if (telop) {
      telop->Hide(time, std::move(next));
    } else {
      next();
    }
    return;
  }
  if (!clickWait) {
    if (telop) {
      telop->Show(text, align, time, std::move(next));
    } else {
      next();
    }
    return;
  }
  // No continuation is passed because one of the branches below takes care of `next`; passing it
  // here as well would continue the story twice.
  if (telop) telop->Show(text, align, time, nullptr);
  // The wait follows the run mode at dispatch, whereas the fade time above follows the manager's
  // mode now, after the window has been hidden.
  if (skip == 0) {
    next();
  } else if (skip > 0) {
    FinishAfterFrames(m, skip, std::move(next));
  } else if (m->AutoMode && m->Active) {
    // In auto mode a tap or the condition built from the text and the auto-click time ends the
    // telop; in the last branch a tap is needed.
    FinishOnTapOr(m, AutoAdvanceCondition(m, text, false, autoClickWait), std::move(next));
  } else {
    FinishOnTapOr(m, nullptr, std::move(next));
  }
}

}  // namespace

FilmChoice FilmByType(int type) {
  switch (type) {
    case 0:
      return {kBlack, FilmMode::Normal};
    case 2:
      return {kWhite, FilmMode::Add};
    case 3:
      return {kWhite, FilmMode::Monochrome};
    case 4:
      return {kWhite, FilmMode::Negative};
    // Type 1 lands here, as do unknown types: plain white.
    default:
      return {kWhite, FilmMode::Normal};
  }
}

// Turns a position and size into an offset and scale for a 1280 by 720 picture. A missing side is
// negative; when both are given, the height is worked out again from the width, which keeps the
// aspect ratio. With `rect`, x and y are a corner: 320, 180 and width 640 give height 360, offsets
// -320 - 320 + 640 = 0 and 180 + 180 - 360 = 0, and scale 2. Without it they are the centre, so
// 640, 360 with the same width gives the same result.
ZoomTarget ZoomTo(float x, float y, float width, float height, bool rect) {
  if (width < 0 && height < 0) {
    width = 1280;
    height = 720;
  } else if (width < 0) {
    width = height * 1280 / 720;
  } else {
    height = width * 720 / 1280;
  }
  if (rect) return {-0.5f * width - x + 640, 0.5f * height + y - 360, 1280 / width};
  return {640 - x, y - 360, 1280 / width};
}

void Film::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  const float duration = FadeDuration(*command, skip);
  const std::string& sub = command->subAction;
  if (sub == "erase") {
    EraseFilm(Manager, duration, std::move(next));
    return;
  }
  if (sub == "wait") {
    next();
    return;
  }
  const std::optional<engine::Color> rgb = Rgb(*command);
  // A colour from RGB takes its mode from MODE and ignores TYPE. Otherwise TYPE decides, then the
  // sub-action read as a number, then 0: a sub-action of 2 without TYPE gives white in Add mode.
  const FilmChoice film = rgb ? FilmChoice{*rgb, static_cast<FilmMode>(command->Get<int32_t>("MODE", 0))}
                              : FilmByType(command->Get<int32_t>("TYPE", base::TryParseInt32(sub).value_or(0)));
  const std::string wait = command->Get<std::string>("WAIT", "TRUE");
  // Only these two spellings make the story wait for the fade; True, for example, does not.
  if (wait == "TRUE" || wait == "true") {
    SetFilm(Manager, film.color, duration, film.mode, std::move(next));
  } else {
    SetFilm(Manager, film.color, duration, film.mode, nullptr);
    next();
  }
}

void Flash::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (!Manager->presentation.film) {
    next();
    return;
  }
  // INT is written in hundredths, so the default 10 is passed as 0.1. The run mode is not looked
  // at, so skipping does not shorten a flash.
  Manager->presentation.film->Flash(command->Get<int32_t>("REP", 1),
                                    static_cast<float>(command->Get<int32_t>("INT", 10)) / 100.0f,
                                    Rgb(*command).value_or(kWhite),
                                    static_cast<FilmMode>(command->Get<int32_t>("MODE", 0)), std::move(next));
}

void Blackout::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  SetFilm(Manager, kBlack, FadeDuration(*command, skip), FilmMode::Normal, std::move(next));
}

void WhiteoutBySA::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  SetFilm(Manager, kWhite, FadeDuration(*command, skip), FilmMode::Add, std::move(next));
}

void FadeFilm::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  EraseFilm(Manager, FadeDuration(*command, skip), std::move(next));
}

void Quake::Call(const CommandPtr& command, std::function<void()> next, int) {
  // A tenth of the time is passed: the default 500 ms becomes 0.05 s, where QuakeEx passes the
  // full 0.5 s.
  Shake(Manager, *command, command->GetTime(500) * 0.1f, std::move(next));
}

void QuakeEx::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (command->subAction == "stop") {
    if (Manager->presentation.background) Manager->presentation.background->QuakeStop();
    next();
    return;
  }
  Shake(Manager, *command, command->GetTime(500), std::move(next));
}

void Zoom::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  auto* zoom = Manager->presentation.zoom;
  // The time drops to 0 only in a speed skip; a silent run, with skip 0, keeps the written time,
  // unlike the film fades.
  const float time = skip < 1 ? command->GetTime(500) : 0.0f;
  const manager::EaseFunction easeX = ZoomEase(command->Get<int32_t>("EASEX", 0));
  const manager::EaseFunction easeY = ZoomEase(command->Get<int32_t>("EASEY", 0));
  if (!zoom) {
    next();
    return;
  }
  if (command->subAction == "cancel") {
    zoom->Cancel(time, easeX, easeY, std::move(next), command->async);
    return;
  }
  const ZoomTarget target = ZoomTo(command->Get<float>("X", 0), command->Get<float>("Y", 0),
                                   command->Get<float>("WIDTH", -1), command->Get<float>("HEIGHT", -1),
                                   command->subAction == "rect");
  // A width of 0 makes the scale infinite, since 1280 is divided by it. Such a line is reported
  // and the story goes on without a zoom.
  if (!std::isfinite(target.scale) || target.scale <= 0) {
    ReportAndContinue(Manager, "zoom to an empty rectangle", command->code, std::move(next));
    return;
  }
  zoom->Zoom(target.x, target.y, target.scale, time, easeX, easeY, std::move(next), command->async);
}

void Telop::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  ADVManager* m = Manager;
  AfterWindowHidden(m, [m, command, next = std::move(next), skip]() mutable {
    // Hiding the window takes time, and a manager that has since replaced m must not be driven by
    // this old command; `next` is dropped with it.
    if (ADVManager::Instance() != m) return;
    ShowTelop(m, command, std::move(next), skip);
  });
}

void Battle::Call(const CommandPtr& command, std::function<void()> next, int) {
  ADVManager* m = Manager;
  // The steps are defined last to first. They run as fade out, hide the window, erase the
  // background, hand off, each started by the one before.
  auto handOff = [m, command, next] {
    if (ADVManager::Instance() != m) return;
    // Looked up only now, so the host handler in place once the fades are over is the one used.
    auto& external = core::AdvStartFields::Get().OnExternalCommand;
    if (external) {
      external(*command, next);
    } else {
      // No host runs the battle: the story ends here.
      m->Exit("", nullptr);
    }
  };
  auto erase = [m, handOff] {
    if (ADVManager::Instance() != m) return;
    if (m->presentation.background) {
      m->presentation.background->Erase("", 0, handOff, true, 0, 50, 0, nullptr);
    } else {
      handOff();
    }
  };
  m->FadeOut(
      [m, erase] {
        if (ADVManager::Instance() != m) return;
        if (m->presentation.window && m->presentation.window->isActive()) {
          m->presentation.window->Hide(erase, false, 0.2f);
        } else {
          erase();
        }
      },
      0.5f);
}

}  // namespace adv::commands
