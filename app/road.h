// The main road of `make run`: queued steps played one at a time on the running client, in
// legs (title, home, then each screen). A step waits, checked once a frame, until it may run
// (a screen is up, a node is shown), then acts (a tap, a scroll value, typed text, a printed
// line). A step that waits longer than its frame bound, a failure or an error dialog ends the
// road as failed.
//
// A screen adds its leg in its own file with Road::AddLeg("name") and the chained steps below,
// and one line in BuildMainRoad (road.cpp) puts the leg in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}
namespace kavro::scenes::home {
class HomeScene;
namespace home::questbanner {
class QuestBannerItem;
}
}  // namespace kavro::scenes::home

namespace kavro::app {

enum class RoadStatus { NotStarted, Running, Succeeded, Failed };

class Road {
 public:
  // Frames a step may wait by default: the screen changes and the server calls of the run.
  static constexpr int64_t kScreenBound = 3000;
  static constexpr int64_t kNodeBound = 600;

  // Steps added to one leg, in order.
  class Leg {
   public:
    // The navigator shows `scene`, its change is done and nothing holds the input lock.
    Leg& Screen(std::string scene, int64_t bound = kScreenBound);
    // Taps the centre of the node at `path` ("<scene>/<root>/<child>/..."), once it is shown.
    Leg& Tap(std::string path, int64_t bound = kNodeBound);
    // Taps the centre of the node `find` gives, once it gives one.
    Leg& TapNode(std::string what, std::function<engine::Node*()> find, int64_t bound = kNodeBound);
    // A tap that sends a request, as Tap and TapNode. On an impatient road it is tapped twice
    // within one frame and, on the next frame, once more at the same point while the request
    // waits for its answer.
    Leg& Send(std::string path, int64_t bound = kNodeBound);
    Leg& SendNode(std::string what, std::function<engine::Node*()> find, int64_t bound = kNodeBound);
    // Sets a scroll bar's value as a drag does, once it is shown.
    Leg& Scroll(std::string path, float value, int64_t bound = kNodeBound);
    // Types text into an input field, once it is shown.
    Leg& Type(std::string path, std::string text, int64_t bound = kNodeBound);
    // Waits for `done`.
    Leg& Until(std::string what, std::function<bool()> done, int64_t bound = kScreenBound);
    // Runs `act` at once.
    Leg& Do(std::string what, std::function<void()> act);
    // Logs "kavro-client: <leg>: <label> <text()>".
    Leg& Print(std::string label, std::function<std::string()> text);
    // The next dialog to open is a question the road answers with `button`; any other dialog
    // still ends the road.
    Leg& Answer(std::string button);

   private:
    friend class Road;
    explicit Leg(std::string name) : _name(std::move(name)) {}
    Leg& Add(std::string what, std::function<bool()> ready, std::function<void()> act, int64_t bound);
    std::string _name;
  };

  static Leg AddLeg(std::string name);
  // Builds the main road (or the one SetBuilder gave) and plays it from the next frame on.
  static void Start();
  // Tests play their own roads on the client; an empty builder restores the main road.
  static void SetBuilder(std::function<void()> build);
  static RoadStatus Status();
  // Why the road failed; empty otherwise.
  static const std::string& Failure();
  // Ends the road as failed; the first reason stays.
  static void Fail(std::string reason);
  // A dialog has opened with these buttons: true when the road expects it, and then presses
  // its answer with `press` (called once a frame until it returns true).
  static bool Expects(const std::vector<std::string>& buttons, std::function<bool(const std::string&)> press);
  // Queues the answer to the next expected question (what a leg's Answer step does).
  static void ExpectAnswer(std::string button);
  // The shown node at `path`, or null.
  static engine::Node* Find(const std::string& path);
  // Presses and releases the pointer at the centre of `node`.
  static void TapCentre(engine::Node* node);
  // The roads built from now on tap their request buttons impatiently (see Leg::Send).
  static void SetImpatient(bool impatient);
  // Forgets the steps and the status; stops playing.
  static void Reset();
};

// The legs in order.
void BuildMainRoad();
// The title leg: the start tap, login, syncs, the route to "Home" and the voice retry.
// `whileLoading` adds its steps after the start tap, while the loading screen is up.
void AddTitleLeg(const std::function<void(Road::Leg&)>& whileLoading = {});
// The home leg: the root level, the chapter, its battle stage in battle mode, to the battle.
void AddHomeLeg();
// The sortie leg: the support pick's first candidate, the active deck saved, to the battle.
void AddFormationLeg();
// The battle leg: the start request, the waves, the first wave and the resume record, then the
// battle played by taps to its win.
void AddBattleLeg();
// The battle as the battle leg plays it: at a strategy step (the asset holds, the command shows,
// no turn runs), and the first skill button of the player's panels whose skill can act now.
bool BattleAtStrategy();
engine::Node* BattleReadySkill();
// The results leg: the won battle's result pages tapped through, their gains, level-ups and
// booty logged, to Home.
void AddResultLeg();
// The story leg: from "Home" a story stage read story-only to its end by taps, its backlog,
// the first-clear rewards and back "Home". With `stop`, the leg also stops at the story's states
// (a line with its reading, the menu, the options opened from it, a choice shown and one pressed,
// the backlog and the jump question), each opened by pointer, and calls `stop` with the leg and
// the state's name there.
void AddStoryLeg(std::function<void(Road::Leg&, const std::string&)> stop = {});
// The loss leg: from Home the chapter's losable stage in battle mode, to its support pick.
void AddLossLeg();
// The losable stage's battle played by taps: each loss continued, the same wave played on to
// its win.
void AddLossBattleLeg();
// The same, played on after a continue the road has already made: the win alone ends it.
void AddContinuedBattleLeg();
// The training leg: from Home the training room, each growth screen and the dismissal screen
// opened and closed, back Home.
void AddTrainingLeg();
// The shipyard leg: from Home the shipyard, its ship building, progress, power-up and evolution
// screens opened and closed, back Home.
void AddShipyardLeg();
// The shop leg: from Home the shop, one stamina recovery bought from its centred menu entry,
// the item purchase's category dialog opened and closed, back Home.
void AddShopLeg();
// The gacha leg: from Home one premium-currency draw of the gacha screen, its presentation
// skipped and each new admiral's introduction tapped through, the result list left to Home.
void AddGachaLeg();
// The home sub-screens' leg: the present box received, the missions and friends listed.
void AddHomeSubLeg();
// From Home: each unit box browsed, its first card's detail opened, and back Home.
void AddBoxesLeg();
// The lounge's leg: its host and lines, and a tarot visit played by taps, back Home.
void AddLoungeLeg();
// The admiral room's leg: its options opened and closed, the voice gallery and the support unit
// screen opened from it and closed.
void AddAdmiralRoomLeg();

// The home screen while it is loaded, and the banner its map has settled on (null while it
// moves), for the legs that start from it.
scenes::home::HomeScene* HomeOnRoad();
scenes::home::home::questbanner::QuestBannerItem* SettledBanner();
// A wait that brings the banner `find` gives to the map's centre as a player does: it taps the
// banner while it shows, else the shown banner nearest it (the list slides that way), once the
// list rests; true once the list rests on it.
std::function<bool()> CentreBanner(std::function<engine::Node*()> find);

}  // namespace kavro::app
