/*
 * Sets the story manager up, starts it and takes it down. Awake publishes the instance, fills the
 * command table and connects the parser, error and pause handlers; Start then prepares the
 * services and, after the first fade, lets Starter choose between restoring a snapshot, running
 * the initial script and entering through Battle. The current snapshot lives in the shared start
 * fields, not in the manager, and its presence alone decides whether a start is a resume.
 */
#include "scenes/story/adv_manager.h"

#include <algorithm>

#include "base/reset_registry.h"
#include "engine/core/while_alive.h"
#include "engine/platform/device_services.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/adv_start_fields.h"
#include "framework/debug.h"
#include "framework/save_manager.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/commands/picture_commands.h"
#include "scenes/story/debug_manager.h"
#include "scenes/story/resource_manager.h"

namespace adv::manager {
namespace {

// Not an owning pointer. A manager that goes away clears it only while it still points at that
// manager, so a late teardown does not unset a successor.
ADVManager* g_instance = nullptr;

// A snapshot with the given scenario and nothing else, as a story start leaves it.
SaveDataPtr FreshSnapshot(const std::shared_ptr<Scenario>& scenario) {
  auto data = std::make_shared<SaveData>();
  data->Scenario = Scenario::GetClone(scenario ? *scenario : Scenario{});
  return data;
}

}  // namespace

StoryStatics& StoryStatics::Get() {
  static StoryStatics statics;
  return statics;
}
// Assigns defaults over the one object, so references taken from Get earlier stay valid.
void StoryStatics::Reset() { Get() = StoryStatics(); }

ADVManager* ADVManager::Instance() { return g_instance; }

void ADVManager::ClearInstance() { g_instance = nullptr; }

SaveDataPtr ADVManager::CurrentSaveData() {
  // The cast is unchecked: whatever is put into this start field must really be a SaveData, as it
  // is when it goes through SetCurrentSaveData.
  return std::static_pointer_cast<SaveData>(core::AdvStartFields::Get().CurrentSaveData);
}
void ADVManager::SetCurrentSaveData(SaveDataPtr data) { core::AdvStartFields::Get().CurrentSaveData = std::move(data); }

ADVManager::ADVManager()
    : TweenSigmoid(commands::TweenSigmoid),
      BlitMaterial(kavro::addressable::AddressablesUtil::BlitMaterial()),
      MultiplyMaterial(kavro::addressable::AddressablesUtil::MultiplyMaterial()),
      clearTexture(kavro::addressable::AddressablesUtil::ClearTexture()) {}

ADVManager::~ADVManager() {
  if (_lastNextAction) _lastNextAction->_disposed = true;
  if (g_instance == this) g_instance = nullptr;
  // Zero means that no handler is registered. OnDestroy zeroes the id after removing it, so the
  // destructor does not remove it twice.
  if (_pauseHandler) engine::platform::Application::RemovePauseHandler(_pauseHandler);
}

void ADVManager::Awake() {
  g_instance = this;
  StackFrames.clear();
  Log.clear();
  // -1 means that no skip is running. 0 is a value of its own, for which OnApplicationPause saves
  // nothing.
  Skip = -1;
  SkipEnd = -1;
  const auto& standIns = commands::TestCommandClasses();
  auto replaced = [&](const commands::CommandClass& c) {
    for (const auto& s : standIns) {
      for (const auto& k : c.keywords) {
        if (std::find(s.keywords.begin(), s.keywords.end(), k) != s.keywords.end()) return true;
      }
    }
    return false;
  };
  for (const std::vector<commands::CommandClass>* table :
       {&commands::CommandClasses(), static_cast<const std::vector<commands::CommandClass>*>(&standIns)}) {
    for (const auto& c : *table) {
      if (table != &standIns && replaced(c)) continue;
      auto handler = c.make();
      // Has to be set before Register takes the handler, since the local pointer is moved from
      // there.
      handler->Manager = this;
      _methods.Register(c.keywords, std::move(handler));
    }
  }
  const engine::Color color = core::AdvStartFields::Get().BaseImageColor;
  if (presentation.scene) presentation.scene->SetBaseImageColor(color);
  if (presentation.systemOverlay) presentation.systemOverlay->SetColor(color);

  scriptParser.SetHooks({[this] { return IsLoadEnd(); }, [this] { IsHideDefaltCharacterName = false; }});
  _errorHandler = std::make_unique<ScopedScriptErrorHandler>([this](std::string_view message, std::string_view code) {
    core::Debug::LogWarning(std::string(message));
    // This callback is synchronous, so the error task is started without waiting. When IsDebug is
    // off or OnError is unset, the warning above is all that remains of the error.
    engine::Forget(InvokeError(std::string(message), std::string(code)));
  });
  _pauseHandler = engine::platform::Application::AddPauseHandler([this](bool paused) { OnApplicationPause(paused); });
}

void ADVManager::OnDestroy() {
  _canvasGroup = nullptr;
  _canvasGroupLooked = false;
  if (g_instance == this) g_instance = nullptr;
  if (_lastNextAction) _lastNextAction->_disposed = true;
  if (_pauseHandler) engine::platform::Application::RemovePauseHandler(_pauseHandler);
  _pauseHandler = 0;
  // The callback captures this, so it is dropped here and not left until the object is destroyed.
  _errorHandler.reset();
}

// ---------------------------------------------------------------------------------------------
// Start sequence

void ADVManager::Start() {
  ResourceManager::Initialize("", true);
  SaveManager::Initialize();
  if (auto* settings = core::UserSettingsManager::Instance) {
    core::SoundManager::SetBGMVolume(settings->BGMVolume());
    core::SoundManager::SetADVSEVolume(settings->SEVolume);
    core::SoundManager::SetStreamSEVolume(settings->SEVolume);
    core::SoundManager::SetVoiceVolume(settings->VoiceVolume());
  }
  if (presentation.systemOverlay) presentation.systemOverlay->ShowOpaque();
  if (presentation.film) presentation.film->SetTime(0);
  auto starter = engine::WhileAlive(this, [](ADVManager* self) {
    // An exit during the first fade leaves nothing to start (the snapshot it made would be
    // restored as if it were a resume).
    if (!self->_exitRequested) self->Starter();
  });
  if (presentation.systemOverlay) {
    presentation.systemOverlay->FadeIn(starter);
  } else {
    // Without an overlay there is no fade to wait for, and Starter runs inside this call, before
    // Active becomes true.
    starter();
  }
  Active = true;
}

void ADVManager::Starter() {
  auto& fields = core::AdvStartFields::Get();
  if (SaveDataPtr data = CurrentSaveData()) {
    engine::Forget(LoadState(data));
    return;
  }
  Callback fade = [this] {
    if (presentation.systemOverlay) presentation.systemOverlay->FadeIn(nullptr);
  };
  // Stored only after the resume check above; any earlier and every start would look like a
  // resume.
  SetCurrentSaveData(FreshSnapshot(CurrentScenario));
  _startLabel = fields.StartLabel;
  // A start script goes through Battle, which checks first that the label exists. The initial
  // script runs directly from its configured line with no label.
  if (fields.StartScript.empty()) {
    engine::Forget(Run(InitialScriptName, InitialScriptLine, "", 0, true, fade));
  } else {
    engine::Forget(Battle(fields.StartScript, fields.StartLabel, fade));
  }
}

// ---------------------------------------------------------------------------------------------
// Debug mode

void ADVManager::ToggleDebugMode() { SetDebugMode(!DebugMode); }

void ADVManager::SetDebugMode(std::optional<bool> debugMode) {
  // Without a value the mode stays as it is, and the button alpha and the layout are just applied
  // again.
  DebugMode = debugMode.value_or(DebugMode);
  DebugToggleButtonAlpha = DebugMode ? 1.0f : 0.0f;
  if (debugManager) debugManager->ApplyLayout(this, DebugMode);
}

}  // namespace adv::manager

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Game, "StoryStatics", [] { ::adv::manager::StoryStatics::Reset(); });
}  // namespace
