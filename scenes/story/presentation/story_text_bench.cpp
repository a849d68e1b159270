// Speed of the story's text: one reveal frame of a long voiced line with colour and size
// markup, opening a backlog of 10,000 entries, and one shift of its scroll list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "framework/adv_start_fields.h"
#include "framework/save_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/story_layout.h"
#include "scenes/story/recording_presentation.h"

namespace {

// 200 characters: kana and kanji in ten runs of 20, each with a colour and a size pair.
std::string LongLine() {
  std::string line;
  for (int i = 0; i < 10; ++i) {
    line += "<color=#ff8800>あいうえお</color><size=28>漢字かなカナ</size>、はひふへほまみ。";
  }
  return line;
}

struct World {
  World() {
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    core::AdvStartFields::Reset();
    adv::manager::SaveManager::Reset();
    settingsNode = engine::Node::Create("Settings");
    settingsNode->AddComponent<core::UserSettingsManager>();
  }
  ~World() {
    core::UserSettingsManager::Instance = nullptr;
    engine::World::Reset();
    engine::MainLoop::Reset();
  }
  engine::platform::ScopedDataRoot dataRoot;
  engine::Node* settingsNode = nullptr;
};

void BM_RevealFrameOfAVoicedLine(benchmark::State& state) {
  World world;
  engine::Node* holder = engine::Node::Create("stage");
  holder->SetActive(false);
  adv::MessageWindowLayout layout = adv::BuildMessageWindow(holder);
  holder->SetActive(true);
  adv::MessageController* text = layout.texts[0];
  text->GetNode()->SetActive(true);
  // A long voice keeps the line revealing for the whole run.
  text->SetMessage(LongLine(), false, false, true, 100000);
  for (int i = 0; i < 30; ++i) engine::MainLoop::Tick(1.0 / 60);
  if (!text->messageText->IsVoiceLink || text->IsFinish() || text->formatedText.empty()) {
    state.SkipWithError("the line is not revealing");
    return;
  }
  for (auto _ : state) {
    engine::MainLoop::Tick(1.0 / 60);
    text->uiText->Rebuild();
  }
  benchmark::DoNotOptimize(text->uiText->mesh.colors.data());
}
BENCHMARK(BM_RevealFrameOfAVoicedLine)->Unit(benchmark::kMicrosecond);


struct Backlog {
  explicit Backlog(int entries) {
    engine::Node* node = engine::Node::Create("ADVScene");
    node->SetActive(false);
    node->AddComponent<engine::ui::CanvasGroup>();
    manager = node->AddComponent<adv::manager::ADVManager>();
    manager->presentation = rec.Bundle();
    layout = adv::BuildBacklog(node);
    node->SetActive(true);
    for (int i = 0; i < entries; ++i) {
      auto item = std::make_shared<adv::manager::LogItem>();
      item->CharaName = i % 3 == 0 ? "Aya" : "Bob";
      item->Text = "「第" + std::to_string(i) + "行のせりふです。」";
      item->ItemHeight = i % 3 == 0 ? 100 : 52;
      manager->Log.push_back(item);
    }
  }
  adv::manager::RecordingPresentation rec;
  adv::manager::ADVManager* manager = nullptr;
  adv::BacklogLayout layout;
};

void BM_OpenBacklogOf10000Entries(benchmark::State& state) {
  World world;
  Backlog backlog(10000);
  // The opening with the frame's layout and mesh pass over the rows it built.
  for (auto _ : state) {
    backlog.layout.panel->InitItemList();
    engine::ui::UISystem::PerformUpdate();
  }
  if (backlog.layout.list->itemList.size() != 9) state.SkipWithError("not nine rows");
}
BENCHMARK(BM_OpenBacklogOf10000Entries)->Unit(benchmark::kMillisecond);

void BM_BacklogScrollShift(benchmark::State& state) {
  World world;
  Backlog backlog(10000);
  backlog.layout.panel->InitItemList();
  engine::RectTransform* content = backlog.layout.list->GetNode()->GetRectTransform();
  const float end = content->AnchoredPosition().y;
  bool up = true;
  int before = backlog.layout.list->currentItemNo;
  for (auto _ : state) {
    // Each step moves one row's worth, so each Scroll shifts one row.
    content->SetAnchoredPosition({0, up ? end - 101 : end});
    backlog.layout.list->Scroll();
    up = !up;
  }
  if (backlog.layout.list->currentItemNo != before && backlog.layout.list->currentItemNo != before - 1) {
    state.SkipWithError("the list did not shift by one row");
  }
}
BENCHMARK(BM_BacklogScrollShift)->Unit(benchmark::kMicrosecond);

}  // namespace
