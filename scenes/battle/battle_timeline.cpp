/*
 * Builds the battle's timeline as sections of short clips that call methods by name, joined by
 * labels and jumps. The wave start runs straight on into the turn section, which loops until
 * something outside the asset jumps to another label. The end of a wave leads back to the wave
 * start, while the sections for a won or lost battle hold no jump back. The fleet tracks share the
 * same time axis, so a jump replays their cues as well.
 */
#include "scenes/battle/battle_timeline.h"

#include <memory>
#include <string>
#include <vector>

#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::battle {

namespace {

using programmable_timeline::core::clip::LabelClip;
using programmable_timeline::core::program::ProgrammableTrack;
using programmable_timeline::operators::control::JumpClip;
using programmable_timeline::operators::function::FunctionClip;

// Calls at different times lie at least 0.1 apart on a track, so clips of this length do not
// overlap: one from 1.5 to 1.55 is over before the next at 1.6.
constexpr double kClip = 0.05;

// The method is found by a string such as "BattleScene/OnWaveEnd", so the compiler does not notice
// when a method is renamed.
void Call(ProgrammableTrack& track, double at, const std::string& method, std::vector<std::string> arguments = {},
          const std::string& type = "BattleScene") {
  auto clip = std::make_shared<FunctionClip>();
  clip->Function.Method = type + "/" + method;
  clip->Function.Arguments = std::move(arguments);
  track.AddClip(at, at + kClip, clip);
}

void Label(ProgrammableTrack& track, double at, const std::string& label) {
  auto clip = std::make_shared<LabelClip>();
  clip->Label = label;
  track.AddClip(at, at + kClip, clip);
}

void Jump(ProgrammableTrack& track, double at, const std::string& label) {
  auto clip = std::make_shared<JumpClip>();
  clip->JumpTo = label;
  track.AddClip(at, at + kClip, clip);
}

}  // namespace

engine::timeline::TimelineAssetPtr BattleTimeline::Create() {
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("Battle");
  auto& track = asset->AddTrack<ProgrammableTrack>("Battle");

  Call(track, 0.0, "OnInitialize");

  Label(track, 0.2, kWaveStart);
  Call(track, 0.2, "OnWaveStart");
  Call(track, 0.3, "ChangeEnemyFieldCameraFromWaveStart");
  Call(track, 0.5, "PlayBattleStart");
  Call(track, 1.5, "PlayBossAlert");
  Call(track, 1.6, "OnAdvCutin", {"Player"});
  Call(track, 1.7, "OnADVBustshotRemove", {"Player"});
  Call(track, 1.8, "OnAdvCutin", {"Enemy"});
  Call(track, 1.9, "OnADVBustshotRemove", {"Enemy"});
  Call(track, 2.0, "ChangePlayerFieldCameraFromWaveStart");

  Label(track, 2.5, kTurnStart);
  Call(track, 2.5, "PlayBattleTurn");
  Call(track, 3.0, "OnPlayerStrategy");
  // One instant: the pause holds the asset until the meter resumes it.
  Call(track, 3.5, "Pause");
  Call(track, 3.5, "SetDistance");
  Call(track, 3.6, "FadeInOut");
  Jump(track, 4.0, kTurnStart);

  Label(track, 4.5, "ContinueLabel");
  Jump(track, 4.5, kTurnStart);

  Label(track, 5.0, "WaveEndLabel");
  Call(track, 5.0, "PlayBattleClear");
  Call(track, 6.0, "FadeOut");
  // Falls between FadeOut and FadeIn. The jump at 8.5 then returns to 0.2, past OnInitialize,
  // which therefore is not repeated for later waves.
  Call(track, 7.0, "OnWaveEnd");
  Call(track, 8.0, "FadeIn");
  Jump(track, 8.5, kWaveStart);

  Label(track, 10.0, "BattleEndLabel");
  Call(track, 10.0, "OnBattleEnd");
  Call(track, 10.1, "PlayMissionComplete");
  Call(track, 11.5, "OnResultWin");

  Label(track, 13.0, "BattleFailedLabel");
  Call(track, 13.0, "PlayMissionFailed");
  Call(track, 14.5, "OnResultLose");

  // The fleet views' cues, on tracks bound to each fleet view: the player's fleet sorties at
  // each wave's start, both advance with the approach.
  for (const char* fleet : {kPlayerFleetTrack, kEnemyFleetTrack}) {
    auto& cues = asset->AddTrack<ProgrammableTrack>(fleet);
    // 0.25 lies just after the wave-start label at 0.2 and before the turn label at 2.5, so this
    // repeats per wave and not per turn.
    if (std::string(fleet) == kPlayerFleetTrack) Call(cues, 0.25, "Sortie", {}, "FleetController");
    Call(cues, 3.6, "GoToNextTurn", {}, "FleetController");
  }
  return asset;
}

}  // namespace kavro::scenes::battle
