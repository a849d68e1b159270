/*
 * Maps script keywords to the command classes that handle them. A row pairs one or more keywords
 * with a factory and a class name, so a command object can be made from a row without knowing its
 * type. Rows for classes without a handler share the Unavailable type but keep their own name and
 * keywords. A second list, empty at the start, is open to changes at run time, while the built-in
 * one is read-only.
 */
#include "story/manager/command.h"
#include "story/manager/commands/flag_commands.h"
#include "story/manager/commands/flow_commands.h"
#include "story/manager/commands/host_commands.h"
#include "story/manager/commands/text_commands.h"
#include "story/manager/commands/timing_commands.h"

namespace adv::commands {
namespace {

// Builds one row for T. The type survives only inside the factory, which makes a new object on
// each call, so commands made from the same row share no state through it.
template <class T>
CommandClass Class(const char* name, std::vector<std::string> keywords) {
  return CommandClass{std::move(keywords), [] { return std::make_unique<T>(); }, name};
}

// The first argument serves as both type and text: KAVRO_CLASS(DisableWindow, "@DisableWindow",
// "@DisableWindowEx") becomes Class<DisableWindow>("DisableWindow", {"@DisableWindow",
// "@DisableWindowEx"}). Renaming a class therefore changes the name in its row too, but not its
// keywords.
#define KAVRO_CLASS(T, ...) Class<T>(#T, {__VA_ARGS__})
// Classes whose handlers this build does not carry yet: they warn and go on.
#define KAVRO_UNAVAILABLE(T, ...) Class<Unavailable>(#T, {__VA_ARGS__})

}  // namespace

// Hands out the same list on every call. A keyword is stored whole, with its leading "@" or "!"
// where it has one, and its spelling is independent of the class name, as with CallScript and
// "call".
const std::vector<CommandClass>& CommandClasses() {
  // Built on the first call and kept until the program exits, so references to it stay valid. To
  // give an unavailable row a real handler, switch its macro to KAVRO_CLASS and include the header
  // that declares the class; until then the first argument is only turned into text and needs no
  // such type.
  static const std::vector<CommandClass> classes = {
      KAVRO_CLASS(Import, "!import"),
      KAVRO_UNAVAILABLE(AnimateSprite, "@AnimateSprite"),
      KAVRO_UNAVAILABLE(Blackout, "@Blackout"),
      KAVRO_UNAVAILABLE(Battle, "battle"),
      KAVRO_CLASS(DisableMouseCursor, "@DisableMouseCursor"),
      KAVRO_CLASS(DisableWindow, "@DisableWindow", "@DisableWindowEx"),
      KAVRO_UNAVAILABLE(DrawSprite, "@DrawSprite", "@DrawSpriteEx"),
      KAVRO_CLASS(EnableMouseCursor, "@EnableMouseCursor"),
      KAVRO_CLASS(EnableWindow, "@EnableWindow", "@EnableWindowEx"),
      KAVRO_UNAVAILABLE(FadeFilm, "@FadeFilm"),
      KAVRO_UNAVAILABLE(FloatBustshot, "@FloatBustshot"),
      KAVRO_CLASS(InitializeSelectedItem, "@InitializeSelectedItem"),
      KAVRO_CLASS(RegisterKanaTemporarily, "@RegisterKanaTemporarily"),
      KAVRO_UNAVAILABLE(RegisterRouteInfo, "@RegisterRouteInfo"),
      KAVRO_CLASS(UsingEnglishName, "@UsingEnglishName"),
      KAVRO_UNAVAILABLE(ScrollSpriteContinuously, "@ScrollSpriteContinuously"),
      KAVRO_UNAVAILABLE(StartMovementOfBSByRouteInfo, "@StartMovementOfBSByRouteInfo"),
      KAVRO_UNAVAILABLE(StopMovement, "@StopMovement"),
      KAVRO_UNAVAILABLE(StopBustshotFloating, "@StopBustshotFloating"),
      KAVRO_UNAVAILABLE(SuspendBGM, "@SuspendBGM"),
      KAVRO_UNAVAILABLE(WhiteoutBySA, "@WhiteoutBySA"),
      KAVRO_UNAVAILABLE(FadeSprite, "@FadeSprite"),
      KAVRO_CLASS(PreloadBitmap, "@PreloadBitmap"),
      KAVRO_CLASS(HideCharacterName, "@HideCharacterName"),
      KAVRO_CLASS(ShowCharacterName, "@ShowCharacterName"),
      KAVRO_CLASS(SetMessageMode, "@SetMessageMode"),
      KAVRO_UNAVAILABLE(Bgm, "bgm"),
      KAVRO_UNAVAILABLE(Bustshot, "bustshot", "sprite"),
      KAVRO_CLASS(CallScript, "call"),
      KAVRO_CLASS(CancelSkipping, "cancelskipping"),
      KAVRO_CLASS(Else, "else"),
      KAVRO_CLASS(EndIf, "endif"),
      KAVRO_CLASS(Execute, "execute"),
      KAVRO_UNAVAILABLE(Film, "film"),
      KAVRO_CLASS(Gflg, "gflg"),
      KAVRO_CLASS(Gwrk, "gwrk"),
      KAVRO_CLASS(If, "if"),
      KAVRO_CLASS(Jump, "jump"),
      KAVRO_CLASS(Lflg, "lflg"),
      KAVRO_CLASS(Lwrk, "lwrk"),
      KAVRO_UNAVAILABLE(Message, "message"),
      KAVRO_UNAVAILABLE(Movie, "movie"),
      KAVRO_CLASS(Pause, "pause"),
      KAVRO_UNAVAILABLE(Quake, "quake"),
      KAVRO_UNAVAILABLE(QuakeEx, "quakeex"),
      KAVRO_CLASS(Scene, "scene"),
      KAVRO_UNAVAILABLE(BG, "bg"),
      KAVRO_UNAVAILABLE(SE, "se"),
      KAVRO_CLASS(Title, "title"),
      KAVRO_CLASS(Select, "select"),
      KAVRO_UNAVAILABLE(StreamSE, "streamse"),
      KAVRO_UNAVAILABLE(Voice, "voice"),
      KAVRO_CLASS(Wait, "wait"),
      KAVRO_UNAVAILABLE(Flash, "flash"),
      KAVRO_CLASS(EnableInput, "enableinput"),
      KAVRO_CLASS(DisableInput, "disableinput"),
      KAVRO_CLASS(EndReplay, "endreplay"),
      KAVRO_UNAVAILABLE(PlanToPlayVoice, "@PlanToPlayVoice"),
      KAVRO_UNAVAILABLE(Zoom, "zoom"),
      KAVRO_UNAVAILABLE(Telop, "telop"),
      KAVRO_CLASS(AutoClickWait, "autoclickwait"),
      KAVRO_CLASS(SetTextCharWaitTime, "@SetTextCharWaitTime"),
      KAVRO_CLASS(SetTextWaitTime, "@SetTextWaitTime"),
      KAVRO_CLASS(SetVoiceAfterWaitTime, "@SetVoiceAfterWaitTime"),
      KAVRO_CLASS(SetTextSpeed, "@SetTextSpeed"),
      KAVRO_CLASS(SetVoiceLinkRatio, "@SetVoiceLinkRatio"),
      KAVRO_CLASS(SetTutorialMask, "SetTutorialMask"),
      KAVRO_CLASS(SetBGMVolume, "@SetBGMVolume"),
      KAVRO_CLASS(SetVoiceVolume, "@SetVoiceVolume"),
      KAVRO_CLASS(ChangeFieldCamera, "ChangeFieldCamera"),
      KAVRO_CLASS(SkipDialog, "SkipDialog"),
  };
  return classes;
}

// Returns the list itself, not a copy. Rows added here stay for the rest of the process unless the
// caller removes them, so one test's rows can be seen by the next.
std::vector<CommandClass>& TestCommandClasses() {
  static std::vector<CommandClass> classes;
  return classes;
}

}  // namespace adv::commands
