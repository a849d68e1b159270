/*
 * Builds the list that ties script keywords to the handler classes that serve them. An entry holds
 * a class name, its keywords and a factory, so no handler exists until a caller runs `make`.
 * CommandRegistry finds keywords by exact text, so case and a leading @ are part of a keyword. A
 * second list, empty at first, can be changed by tests and must be filled or cleared before the
 * manager that should see the change is created.
 */
#include "scenes/story/command.h"
#include "scenes/story/commands/effect_commands.h"
#include "scenes/story/commands/flag_commands.h"
#include "scenes/story/commands/flow_commands.h"
#include "scenes/story/commands/host_commands.h"
#include "scenes/story/commands/message_command.h"
#include "scenes/story/commands/picture_commands.h"
#include "scenes/story/commands/sound_commands.h"
#include "scenes/story/commands/text_commands.h"
#include "scenes/story/commands/timing_commands.h"

namespace adv::commands {
namespace {

// The factory lambda captures nothing: T fixes the handler type, and a call gives a new handler
// that the caller owns. An entry can therefore serve a second manager without sharing handler
// state.
template <class T>
CommandClass Class(const char* name, std::vector<std::string> keywords) {
  return CommandClass{std::move(keywords), [] { return std::make_unique<T>(); }, name};
}

// The type name also becomes the entry's text name, so the two stay the same when a class is
// renamed. The Bustshot line, for example, gives one entry named Bustshot with the keywords
// bustshot and sprite.
#define KAVRO_CLASS(T, ...) Class<T>(#T, {__VA_ARGS__})

}  // namespace

const std::vector<CommandClass>& CommandClasses() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A keyword may stand in one entry only, since registering it for a second class throws.
  static const std::vector<CommandClass> classes = {
      KAVRO_CLASS(Import, "!import"),
      KAVRO_CLASS(AnimateSprite, "@AnimateSprite"),
      KAVRO_CLASS(Blackout, "@Blackout"),
      KAVRO_CLASS(Battle, "battle"),
      KAVRO_CLASS(DisableMouseCursor, "@DisableMouseCursor"),
      KAVRO_CLASS(DisableWindow, "@DisableWindow", "@DisableWindowEx"),
      KAVRO_CLASS(DrawSprite, "@DrawSprite", "@DrawSpriteEx"),
      KAVRO_CLASS(EnableMouseCursor, "@EnableMouseCursor"),
      KAVRO_CLASS(EnableWindow, "@EnableWindow", "@EnableWindowEx"),
      KAVRO_CLASS(FadeFilm, "@FadeFilm"),
      KAVRO_CLASS(FloatBustshot, "@FloatBustshot"),
      KAVRO_CLASS(InitializeSelectedItem, "@InitializeSelectedItem"),
      KAVRO_CLASS(RegisterKanaTemporarily, "@RegisterKanaTemporarily"),
      KAVRO_CLASS(RegisterRouteInfo, "@RegisterRouteInfo"),
      KAVRO_CLASS(UsingEnglishName, "@UsingEnglishName"),
      KAVRO_CLASS(ScrollSpriteContinuously, "@ScrollSpriteContinuously"),
      KAVRO_CLASS(StartMovementOfBSByRouteInfo, "@StartMovementOfBSByRouteInfo"),
      KAVRO_CLASS(StopMovement, "@StopMovement"),
      KAVRO_CLASS(StopBustshotFloating, "@StopBustshotFloating"),
      KAVRO_CLASS(SuspendBGM, "@SuspendBGM"),
      KAVRO_CLASS(WhiteoutBySA, "@WhiteoutBySA"),
      KAVRO_CLASS(FadeSprite, "@FadeSprite"),
      KAVRO_CLASS(PreloadBitmap, "@PreloadBitmap"),
      KAVRO_CLASS(HideCharacterName, "@HideCharacterName"),
      KAVRO_CLASS(ShowCharacterName, "@ShowCharacterName"),
      KAVRO_CLASS(SetMessageMode, "@SetMessageMode"),
      KAVRO_CLASS(Bgm, "bgm"),
      KAVRO_CLASS(Bustshot, "bustshot", "sprite"),
      KAVRO_CLASS(CallScript, "call"),
      KAVRO_CLASS(CancelSkipping, "cancelskipping"),
      KAVRO_CLASS(Else, "else"),
      KAVRO_CLASS(EndIf, "endif"),
      KAVRO_CLASS(Execute, "execute"),
      KAVRO_CLASS(Film, "film"),
      KAVRO_CLASS(Gflg, "gflg"),
      KAVRO_CLASS(Gwrk, "gwrk"),
      KAVRO_CLASS(If, "if"),
      KAVRO_CLASS(Jump, "jump"),
      KAVRO_CLASS(Lflg, "lflg"),
      KAVRO_CLASS(Lwrk, "lwrk"),
      KAVRO_CLASS(Message, "message"),
      KAVRO_CLASS(Movie, "movie"),
      KAVRO_CLASS(Pause, "pause"),
      KAVRO_CLASS(Quake, "quake"),
      KAVRO_CLASS(QuakeEx, "quakeex"),
      KAVRO_CLASS(Scene, "scene"),
      KAVRO_CLASS(BG, "bg"),
      KAVRO_CLASS(SE, "se"),
      KAVRO_CLASS(Title, "title"),
      KAVRO_CLASS(Select, "select"),
      KAVRO_CLASS(StreamSE, "streamse"),
      KAVRO_CLASS(Voice, "voice"),
      KAVRO_CLASS(Wait, "wait"),
      KAVRO_CLASS(Flash, "flash"),
      KAVRO_CLASS(EnableInput, "enableinput"),
      KAVRO_CLASS(DisableInput, "disableinput"),
      KAVRO_CLASS(EndReplay, "endreplay"),
      KAVRO_CLASS(PlanToPlayVoice, "@PlanToPlayVoice"),
      KAVRO_CLASS(Zoom, "zoom"),
      KAVRO_CLASS(Telop, "telop"),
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

std::vector<CommandClass>& TestCommandClasses() {
  // One list for the whole process: what a test adds stays in force for later managers until it is
  // removed.
  static std::vector<CommandClass> classes;
  return classes;
}

}  // namespace adv::commands
