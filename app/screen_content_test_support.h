// The golden table of what each screen shows: a road against the devserver opens the screens
// (and the states they name), and at each capture step dumps the settled tree of a scene and
// audits its displays and animators. After the run each dump is compared with
// app/golden/<name>.txt, and each display that shows nothing, each control with neither a
// caption nor a picture, and each animator asked for a parameter or state it lacks, fails the
// test.
//
//   auto leg = Road::AddLeg("reach Shop");
//   road::FromHome(leg, "Shop");
//   content::Capture(leg, "Shop", "Shop");
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/road.h"
#include "app/road_screens.h"
#include "app/road_test_support.h"
#include "engine/core/scene.h"
#include "engine/task/when_all.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_audit.h"
#include "framework/game_manager.h"
#include "testing/golden_test_support.h"
#include "testing/layout_audit_test_support.h"

namespace kavro::app::content {

struct Captured {
  std::string dump;
  std::vector<std::string> faults;
};

inline std::map<std::string, Captured>& Captures() {
  static std::map<std::string, Captured> captures;
  return captures;
}

// What the scenes named `scenes` show now, and the displays in them that show nothing.
inline Captured CaptureNow(const std::vector<std::string>& scenes, const std::vector<std::string>& blank) {
  engine::ui::LayoutRebuilder::RebuildMarked();
  Captured captured;
  for (const std::string& scene : scenes) {
    captured.dump += engine::ui::DumpScene(scene);
    for (engine::Scene* s : engine::SceneManager::LoadedScenes()) {
      if (s->Name() != scene) continue;
      for (engine::Node* root : s->RootNodes()) {
        for (const auto& fault :
             engine::ui::AuditLayout(*root, {.displays = true, .blank = blank, .animators = true})) {
          if (!fault.reason.starts_with("never written") && !fault.reason.starts_with("blank") &&
              !fault.reason.starts_with("animator lacks"))
            continue;
          captured.faults.push_back(kavro::testing::FaultText(fault));
        }
      }
    }
  }
  return captured;
}

// Frames the tree must stay the same to count as settled, and the most a capture waits.
inline constexpr int kSettledFrames = 10;
inline constexpr int64_t kSettleBound = 900;

// Waits until the scenes' dump has stayed the same for kSettledFrames frames, then keeps it
// under `name`. `blank` names the displays meant to show nothing there.
inline void Capture(Road::Leg& leg, const std::string& name, std::vector<std::string> scenes,
                    std::vector<std::string> blank = {}) {
  struct State {
    std::string last;
    int same = 0;
  };
  auto state = std::make_shared<State>();
  leg.Until(
         name + " settled",
         [state, scenes] {
           std::string now;
           for (const std::string& scene : scenes) now += engine::ui::DumpScene(scene);
           state->same = now == state->last ? state->same + 1 : 0;
           state->last = std::move(now);
           return state->same >= kSettledFrames;
         },
         kSettleBound)
      .Do("capture " + name, [name, scenes, blank] { Captures()[name] = CaptureNow(scenes, blank); });
}
inline void Capture(Road::Leg& leg, const std::string& name, const std::string& scene,
                    std::vector<std::string> blank = {}) {
  Capture(leg, name, std::vector<std::string>{scene}, std::move(blank));
}

// From Home with no data, as its home button or menu entry opens it, then captured.
inline void OpenFromHome(const std::string& screen, std::vector<std::string> blank = {}) {
  auto leg = Road::AddLeg("reach " + screen);
  road::ToHome(leg);
  leg.Do("open " + screen,
         [screen] { engine::Forget(core::GameManager::NextScene(screen, nullptr, core::GameManager::LoadingType::Fast)); })
      .Screen(screen);
  Capture(leg, screen, screen, std::move(blank));
}

// The home screen reached from the title with the day's notice closed, as every table starts.
inline void ReachHome() {
  AddTitleLeg();
  auto home = Road::AddLeg("reach Home");
  road::ToHome(home);
  const std::string information = "Game/GameScene/InformationLayer/LoginInformation/Contents";
  home.Until("the login information", [information] { return Road::Find(information) != nullptr; })
      .Tap(information + "/CloseButton")
      .Until("the login information closed", [information] { return Road::Find(information) == nullptr; })
      .Until("Home settled", [] { return !core::GameManager::IsLoading() && !core::GameManager::ActionLocked(); });
}

// Plays the road `build` gives against the devserver and checks every capture it names: the
// golden file app/golden/<name>.txt and the displays that show nothing.
class ScreenContentTest : public testing::RoadTest {
 protected:
  void TearDown() override {
    Road::SetBuilder({});
    RoadTest::TearDown();
  }
  void PlayAndCheck(std::function<void()> build, const std::vector<std::string>& names,
                    const std::vector<kavro::testing::GoldenMask>& masks = {}, int timeoutSeconds = 600) {
    Captures().clear();
    Road::SetBuilder(std::move(build));
    ASSERT_EQ(Run(timeoutSeconds), 0) << Road::Failure();
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      auto it = Captures().find(name);
      ASSERT_NE(it, Captures().end()) << "not captured";
      kavro::testing::ExpectGolden("app/golden/" + name + ".txt", it->second.dump, masks);
      for (const std::string& fault : it->second.faults) ADD_FAILURE() << fault;
    }
  }
};

}  // namespace kavro::app::content
