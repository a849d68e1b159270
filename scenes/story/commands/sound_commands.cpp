/*
 * Carries out the story's sound and movie commands by reading the options of a script line,
 * driving the sound manager or video player, and calling `next` to let the story go on. Work that
 * has to wait runs in detached coroutines, and those that use the manager after a wait first check
 * that it is still the running one. A negative `skip` is normal play, 0 starts no new sound or
 * movie, and 1 or more shortens some fades. Voices take two steps: a plan command loads a paused
 * voice, and the next voice command starts or stops it.
 */
#include "scenes/story/commands/sound_commands.h"

#include <cctype>
#include <cmath>

#include "base/format.h"
#include "engine/task/when_all.h"
#include "framework/bgm_controller.h"
#include "framework/debug.h"
#include "framework/observable_extension.h"
#include "framework/save_manager.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/commands/flag_commands.h"
#include "scenes/story/commands/message_command.h"
#include "scenes/story/resource_manager.h"

namespace adv::commands {
namespace {

using core::SoundManager;
using extensions::ObservableExtension;
using manager::ADVManager;

constexpr int kVoiceChannels = 8;
const core::SoundTag kAdvTag = std::string("ADV");

// A fade-out of TIME ms (default 500), a quarter as long in user skip mode.
float SkipQuarterFade(const ScriptCommand& command, int skip) {
  // The time is in seconds, so the default gives 0.5, or 0.125 from skip 1 up. Skip 0 keeps the
  // full length.
  const float duration = command.GetTime(500);
  return skip >= 1 ? duration / 4 : duration;
}

// VOL is a percentage: 80 gives 0.8. It is not clamped here, so 150 gives 1.5.
float Volume(const ScriptCommand& command) { return static_cast<float>(command.Get<int32_t>("VOL", 100)) / 100.0f; }

// The manager is still the running one after a wait.
bool Alive(ADVManager* manager) { return ADVManager::Instance() == manager; }

// A loaded voice that waits for the next "voice" command.
bool HoldsPlannedVoice(const core::SoundController* channel) {
  // Both tests are needed: a paused channel without a file has nothing to start, and a file that
  // is not paused is already in use.
  return channel && channel->soundState.IsPause && !channel->soundState.FileName.empty();
}

// The task is taken by value so that the coroutine's frame owns it during the wait. An invalid
// task cannot be awaited and counts as already finished.
engine::Task<void> AwaitThen(engine::Task<void> task, std::function<void()> next) {
  if (task.IsValid()) co_await task;
  next();
}

// `next` runs once the music has been started, not when it ends. The arguments are copies because
// the caller returns at the first wait.
engine::Task<void> PlayBgm(ADVManager* manager, CommandPtr command, std::function<void()> next, float volume) {
  const std::string file = command->Get("FILE").value_or("");
  const bool loop = command->Get<bool>("LOOP", true);
  const float fadeIn = command->GetTime(0);
  const std::optional<std::string> start = command->Get("START");
  // Asks whether TIME was written, not whether it is 0, so an explicit TIME:0 raises no message.
  // After the message the track still plays.
  if (start && !command->IsSet("TIME") && manager->OnError) {
    co_await manager->OnError("BGMの開始位置が指定されていますが、フェードイン時間が指定されていません。",
                              "FileName: " + file + "\n" + "TIME: " + base::ToString(fadeIn));
    if (!Alive(manager)) co_return;
  }
  std::optional<float> startPos = Bgm::ConvertTimeStringToSeconds(start);
  // An absent START has already become -1, so an empty result can only mean malformed text. That
  // is reported and then treated like no START.
  if (!startPos) {
    co_await manager->InvokeError("START is not minutes-seconds-milliseconds: " + start.value_or(""), command->code);
    if (!Alive(manager)) co_return;
    startPos = -1;
  }
  auto clip = co_await manager::ResourceManager::LoadBGM(file, true);
  // Loading can outlast the story. Without this check the music would start over whatever runs
  // now, and `next` would continue a manager that is gone.
  if (!Alive(manager)) co_return;
  SoundManager::PlayBGM(clip, command->number, loop, fadeIn, *startPos, 0, volume, kAdvTag, file);
  next();
}

engine::Task<void> PlaySound(core::SoundController* channel, std::string file, float volume, int repeat, int delay,
                             std::function<void()> next) {
  co_await channel->Play(std::move(file), volume, repeat, delay, kAdvTag);
  next();
}

engine::Task<void> WaitForSound(core::SoundController* channel, std::function<void()> next) {
  co_await channel->WaitForComplete();
  next();
}

// Walks the channels in ascending order, so planned voices on lower slots start before this line's
// own file and those on higher slots after its Play has completed. With slot 2 and plans on 0 and
// 5 the order is 0, 2, 5. A slot outside 0 to 7 matches no channel: only the planned voices are
// handled, then `next` runs.
engine::Task<void> PlayVoices(ADVManager* manager, CommandPtr command, std::function<void()> next, int skip,
                              float volume) {
  const int slot = command->number;
  const std::string file = command->Get("FILE").value_or("");
  for (int i = 0; i < kVoiceChannels; ++i) {
    core::SoundController* channel = SoundManager::GetVoice(i);
    if (i != slot) {
      if (!HoldsPlannedVoice(channel)) continue;
      if (skip < 0) {
        // This overload gets no file name, as the channel already holds the planned one. It is not
        // awaited, so these voices don't delay the line.
        channel->Play(volume, 1, 0, std::nullopt);
      } else {
        channel->Stop();
      }
      continue;
    }
    // Until loading has ended the line's own voice is neither played nor noted.
    if (!manager->IsLoadEnd()) continue;
    if (skip < 0 && channel) {
      co_await channel->Play(file, volume, 1, 0, kAdvTag);
      if (!Alive(manager)) co_return;
    }
    // Noted even when skipping kept the voice silent, so the list names the voices of the line and
    // not just those that were heard.
    manager->CurrentVoiceFileName.push_back(file);
  }
  next();
}

// Spares the given slot, which the caller handles itself. A slot outside the range spares none.
void StopPlannedVoices(int except) {
  for (int i = 0; i < kVoiceChannels; ++i) {
    core::SoundController* channel = SoundManager::GetVoice(i);
    if (i != except && HoldsPlannedVoice(channel)) channel->Stop();
  }
}

// Completes when the slot's voice stops; a tap (which disposes the manager's voice waits)
// stops it and completes at once.
void WaitForVoice(ADVManager* manager, core::SoundController* channel, std::function<void()> next) {
  // Shared by the frame check and the tap handler below; whichever comes first finishes the wait.
  auto state = std::make_shared<CommandWait>();
  state->finish = std::move(next);
  engine::Ref<core::SoundController> ref(channel);
  // Polls once per frame. A channel that no longer exists counts as finished, so the story cannot
  // hang on it.
  state->frames = ObservableExtension::SubscribeWithoutException<int64_t>(
      ObservableExtension::EveryUpdate(manager), [state, ref](const int64_t&) {
        if (!ref || !ref->isPlaying()) state->Finish();
      });
  manager->VoiceWaitEvent.push_back(core::Disposable([state, ref] {
    // If the voice has already ended, the slot may be playing a newer one, which a late tap must
    // not stop.
    if (state->done) return;
    if (ref) ref->Stop();
    state->Finish();
  }));
}

// Loads the file into channel ID without playing it. Once loaded, its name goes on the plan list,
// which the next voice command moves to the current voices.
engine::Task<void> PlanVoice(ADVManager* manager, CommandPtr command, std::function<void()> next) {
  const std::string file = command->Get("FILE").value_or("");
  if (core::SoundController* channel = SoundManager::GetVoice(command->Get<int32_t>("ID", 0))) {
    bool loaded = true;
    try {
      // A named state: GCC 12 mishandles a braced temporary passed to an awaited coroutine.
      core::SoundController::SoundState planned;
      // A file name together with the pause flag is exactly what HoldsPlannedVoice looks for
      // later.
      planned.FileName = file;
      planned.IsPause = true;
      co_await channel->LoadSoundState(std::move(planned));
    } catch (const std::exception& e) {
      core::Debug::LogWarning(e.what());
      // A file that fails to load costs just this voice: its name stays off the plan list, and the
      // story goes on.
      loaded = false;
    }
    if (!Alive(manager)) co_return;
    if (loaded && manager->IsLoadEnd()) manager->PlanToPlayVoiceList.push_back(file);
  }
  next();
}

// Cuts the folder first, so a dot in a folder name does no harm, then the last extension:
// "a.b/op.final.mp4" gives "op.final".
std::string FileStem(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

engine::Task<void> PlayMovie(ADVManager* manager, std::string name, MoviePlay play, float volume,
                             std::function<void()> next) {
  auto* video = manager->presentation.video;
  co_await video->Play(name, play.canSkipTapCount, play.fastForward, volume);
  if (!Alive(manager)) co_return;
  // The callback has to dispose its own subscription, which does not exist yet while Subscribe
  // runs, so both share this holder.
  auto subscription = std::make_shared<core::Disposable>();
  auto ended = std::make_shared<bool>(false);
  auto onEnd = [subscription, ended, name, next](const int&) {
    // Further end events are ignored, so `next` cannot run twice.
    if (*ended) return;
    *ended = true;
    // Stored and saved before the story goes on, so the movie already counts as seen when a later
    // line asks for its mode.
    AddOnce(*GlobalRecord().AlreadySawMovieList, name);
    manager::SaveManager::SaveGlobalData();
    next();
    subscription->Dispose();
  };
  *subscription = ObservableExtension::SubscribeWithoutException<int>(video->ObserveEndOfMovie(), onEnd);
  // If the end came during Subscribe, the callback disposed a holder that was still empty, so the
  // real subscription is released here.
  if (*ended) subscription->Dispose();
  if (SoundManager::Instance) SoundManager::StopBGMs();
}

}  // namespace

// Finds the first minutes-seconds-milliseconds group anywhere in the text: "1-30-500" gives 1 * 60
// + 30 + 500 / 1000 = 90.5. The last part is a count of milliseconds, not a decimal fraction, so
// "1-30-5" gives 90.005. No text gives -1, and text without such a group gives no value.
std::optional<float> Bgm::ConvertTimeStringToSeconds(const std::optional<std::string>& text) {
  if (!text) return -1.0f;
  const std::string& s = *text;
  auto digits = [&s](size_t from) {
    size_t end = from;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
    return end;
  };
  // Sums in double, so a long run of digits cannot overflow an integer.
  auto value = [&s](size_t from, size_t to) {
    double v = 0;
    for (size_t i = from; i < to; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    // Tries only the first digit of each run; otherwise a failed match on "12" would be tried
    // again from the "2".
    if (!std::isdigit(static_cast<unsigned char>(s[i])) || (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])))) {
      continue;
    }
    const size_t a = digits(i);
    if (a >= s.size() || s[a] != '-') continue;
    const size_t b = digits(a + 1);
    if (b == a + 1 || b >= s.size() || s[b] != '-') continue;
    const size_t c = digits(b + 1);
    if (c == b + 1) continue;
    return static_cast<float>(value(i, a) * 60 + value(a + 1, b) + value(b + 1, c) / 1000);
  }
  return std::nullopt;
}

// Turns 90.5 into "1-30-500". The parts are not padded with zeros, and anything below a
// millisecond is cut off.
std::string Bgm::ConvertSecondsToTimeString(float seconds) {
  const float m = std::floor(seconds / 60);
  const float s = std::floor(seconds - 60 * m);
  const float ms = std::floor((seconds - (60 * m + s)) * 1000);
  auto text = [](float v) { return std::to_string(static_cast<long long>(v)); };
  return text(m) + "-" + text(s) + "-" + text(ms);
}

void Bgm::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  const float volume = Volume(*command);
  // Comes before the sub-actions, so in skip mode 0 even "stop" and "fadeout" leave the music as
  // it is.
  if (skip == 0 || !Manager->IsLoadEnd() || !SoundManager::Instance) {
    next();
    return;
  }
  if (command->subAction == "fadeout") {
    engine::Task<void> fade = SoundManager::FadeoutBGM(command->number, SkipQuarterFade(*command, skip));
    if (command->async) {
      engine::Forget(std::move(fade));
      next();
    } else {
      // `next` moves into the coroutine and runs after the fade; the async branch above lets the
      // story go on at once.
      engine::Forget(AwaitThen(std::move(fade), std::move(next)));
    }
    return;
  }
  if (command->subAction == "stop") {
    SoundManager::StopBGM(command->number);
    next();
    return;
  }
  engine::Forget(PlayBgm(Manager, command, std::move(next), volume));
}

// Unlike the music, "fadeout", "wait" and "stop" are looked at before skip 0 returns, so a sound
// that is already playing can still be ended in that mode. Any other sub-action plays the file.
void SE::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  core::SoundController* channel = SoundManager::Instance ? SoundManager::GetADVSE(command->number) : nullptr;
  const std::string& sub = command->subAction;
  if (!channel) {
    next();
  } else if (sub == "fadeout") {
    // In every skip mode the fade takes 0 seconds, not a quarter as for music and streamed sounds.
    channel->Fadeout(skip < 0 ? command->GetTime(500) : 0.0f, std::move(next));
  } else if (sub == "wait") {
    engine::Forget(WaitForSound(channel, std::move(next)));
  } else if (sub == "stop") {
    channel->Stop();
    next();
  } else if (skip == 0) {
    next();
  } else {
    engine::Forget(PlaySound(channel, command->Get("FILE").value_or(""), Volume(*command),
                             command->Get<int32_t>("REPEAT", 1), command->Get<int32_t>("DELAY", 0), std::move(next)));
  }
}

void StreamSE::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  core::SoundController* channel = SoundManager::Instance ? SoundManager::GetStreamSE(command->number) : nullptr;
  const std::string& sub = command->subAction;
  if (!channel) {
    next();
  } else if (sub == "fadeout") {
    const float duration = SkipQuarterFade(*command, skip);
    if (command->async) {
      // No callback is passed because `next` runs right below; giving it to both would continue
      // the story twice.
      channel->Fadeout(duration, nullptr);
      next();
    } else {
      channel->Fadeout(duration, std::move(next));
    }
  } else if (sub == "stop") {
    channel->Stop();
    next();
  } else if (skip == 0) {
    next();
  } else {
    engine::Forget(PlaySound(channel, command->Get("FILE").value_or(""), Volume(*command), 1, 0, std::move(next)));
  }
}

void Voice::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  ADVManager* m = Manager;
  // Done before any early return, so planned names move to the current voices exactly once,
  // whatever the sub-action and even without a sound manager.
  m->CurrentVoiceFileName.insert(m->CurrentVoiceFileName.end(), m->PlanToPlayVoiceList.begin(),
                                 m->PlanToPlayVoiceList.end());
  m->PlanToPlayVoiceList.clear();
  const float volume = Volume(*command);
  const int slot = command->number;
  const std::string& sub = command->subAction;
  if (!SoundManager::Instance) {
    next();
    return;
  }
  const bool inRange = slot >= 0 && slot < kVoiceChannels;
  // Only these two need a real channel, and the branches below use it without a null check. "stop"
  // copes with a missing one, and playing goes through PlayVoices, which never indexes by the
  // slot.
  if ((sub == "fadeout" || sub == "wait") && (!inRange || !SoundManager::GetVoice(slot))) {
    ReportAndContinue(m, "voice " + sub + " on a channel that does not exist: " + std::to_string(slot), command->code,
                      std::move(next));
    return;
  }
  if (sub == "fadeout") {
    StopPlannedVoices(slot);
    SoundManager::GetVoice(slot)->Fadeout(skip < 0 ? command->GetTime(500) : 0.0f, std::move(next));
  } else if (sub == "stop") {
    // Stops the slot directly because StopPlannedVoices leaves it out.
    if (core::SoundController* channel = inRange ? SoundManager::GetVoice(slot) : nullptr) channel->Stop();
    StopPlannedVoices(slot);
    next();
  } else if (sub == "wait") {
    StopPlannedVoices(slot);
    WaitForVoice(m, SoundManager::GetVoice(slot), std::move(next));
  } else {
    engine::Forget(PlayVoices(m, command, std::move(next), skip, volume));
  }
}

// Ignores the run mode: the voice is loaded even while skipping, and the next voice command
// decides whether to start or stop it.
void PlanToPlayVoice::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (!SoundManager::Instance) {
    next();
    return;
  }
  engine::Forget(PlanVoice(Manager, command, std::move(next)));
}

// A bare command pauses channel 0, and SUSPEND set to false resumes it. A missing channel is
// passed over, and `next` runs in any case.
void SuspendBGM::Call(const CommandPtr& command, std::function<void()> next, int) {
  const int channel = command->Get<int32_t>("CHANNEL", 0);
  const bool suspend = command->Get<bool>("SUSPEND", true);
  if (core::BGMController* bgm = SoundManager::Instance ? SoundManager::GetBGM(channel) : nullptr) {
    if (suspend) {
      bgm->Pause();
    } else {
      bgm->UnPause();
    }
  }
  next();
}

// Modes 2 and 3 depend on whether the movie was seen: both give a tap count of 1 for a seen one,
// but 0 and 2 for a new one. Only mode 4 turns on fast forward. Other numbers give no value.
std::optional<MoviePlay> MovieMode(int mode, bool alreadySeen) {
  switch (mode) {
    case 0:
      return MoviePlay{0, false};
    case 1:
      return MoviePlay{1, false};
    case 2:
      return MoviePlay{alreadySeen ? 1 : 0, false};
    case 3:
      return MoviePlay{alreadySeen ? 1 : 2, false};
    case 4:
      return MoviePlay{0, true};
    default:
      return std::nullopt;
  }
}

void Movie::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  if (skip == 0 || !Manager->IsLoadEnd()) {
    next();
    return;
  }
  // The bare name is both what the player gets and the key in the seen list, so another folder or
  // extension still counts as the same movie.
  const std::string name = FileStem(command->Get("FILE").value_or(""));
  const auto& seen = *GlobalRecord().AlreadySawMovieList;
  const bool alreadySeen = std::find(seen.begin(), seen.end(), name) != seen.end();
  // A missing MODE becomes -1, which MovieMode refuses, so it is reported like a wrong number.
  const int mode = command->Get<int32_t>("MODE", -1);
  const std::optional<MoviePlay> play = MovieMode(mode, alreadySeen);
  if (!play) {
    ReportAndContinue(Manager, "movie needs a MODE from 0 to 4: " + command->Get("MODE").value_or(""),
                      command->code, std::move(next));
    return;
  }
  // Without a video player the movie is passed over silently, but a bad MODE has been reported by
  // then.
  if (!Manager->presentation.video) {
    next();
    return;
  }
  engine::Forget(PlayMovie(Manager, name, *play, Volume(*command), std::move(next)));
}

}  // namespace adv::commands
