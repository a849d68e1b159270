// The home sub-screens' leg: from Home the road opens the present box and receives everything
// that fits, then the mission list, where it claims a finished daily mission, and the friend
// screen, where it accepts a friend request; each is closed by the header's back button.
#include <string>

#include "api/data_manager.h"
#include "framework/game_manager.h"
#include "app/road.h"
#include "app/road_screens.h"
#include "kavro/types/user.msg.h"
#include "screens/home/friends/friend_scene.h"
#include "screens/home/missions/mission_scene.h"
#include "screens/home/present_box/present_box_scene.h"

namespace kavro::app {
namespace {

using scenes::home::friends::FriendScene;
using scenes::home::mission::MissionScene;
using scenes::home::present_box::PresentBoxScene;

// The numbers come from the user data and not from the screen, so they can be printed on any
// screen, as Claimed does from the mission list.
std::string PresentCounts() {
  auto user = api::DataManager::User();
  auto inventory = user ? user->Inventory() : nullptr;
  if (!inventory) return "(none)";
  return "waiting " + std::to_string(inventory->UnreceivedPresentsCount()) + ", received " +
         std::to_string(inventory->ReceivedPresentsCount());
}

std::string MissionCounts() {
  auto user = api::DataManager::User();
  auto mission = user ? user->Mission() : nullptr;
  if (!mission) return "(none)";
  return "main " + std::to_string(mission->MainList().size()) + ", daily " + std::to_string(mission->DailyList().size()) +
         ", weekly " + std::to_string(mission->WeeklyList().size()) + ", member " +
         std::to_string(mission->LoungeList().size());
}

// These lists are the screen's own, so the friend screen must be open. ApprovalFriends, the
// requests waiting for an answer here, print as "asking", and PendingFriends as "asked".
std::string FriendCounts() {
  auto* s = road::ScreenOf<FriendScene>(FriendScene::kSceneName);
  if (!s) return "(none)";
  return "friends " + std::to_string(s->Friends.size()) + ", asking " + std::to_string(s->ApprovalFriends.size()) +
         ", asked " + std::to_string(s->PendingFriends.size()) + ", support admiral " + std::to_string(s->PendingAdmiralId());
}

// The present row of the entry `id` in the shown list, or null.
scenes::home::present_box::PresentItem* PresentRow(int64_t id) {
  auto* box = road::ScreenOf<PresentBoxScene>(PresentBoxScene::kSceneName);
  if (!box || !box->PresentBoxScroll) return nullptr;
  // Matches by the entry's id and not by the row's position, because the list can change between
  // two steps. Rows with nothing bound are passed over.
  for (auto* row : box->PresentBoxScroll->GetNode()->GetComponentsInChildren<scenes::home::present_box::PresentItem>(false))
    if (auto bound = row->Bound(); bound && bound->Id() == id) return row;
  return nullptr;
}
// The entry of the second row the list shows, noted before the road taps it.
int64_t secondPresent = 0;

// Missing user data also gives false, so false alone does not show that the present was received.
bool Waiting(int64_t id) {
  auto user = api::DataManager::User();
  auto inventory = user ? user->Inventory() : nullptr;
  if (!inventory) return false;
  for (const auto& present : inventory->UnreceivedPresents())
    if (present->Id() == id) return true;
  return false;
}

// The shown row of the daily list whose mission is finished and not yet claimed.
engine::Node* ClaimableMission() {
  auto* screen = road::ScreenOf<MissionScene>(MissionScene::kSceneName);
  auto* list = screen ? screen->DailyListScroll.Get() : nullptr;
  if (!list) return nullptr;
  for (auto* row : list->GetNode()->GetComponentsInChildren<scenes::home::mission::MissionItem>(false)) {
    auto detail = row->Bound();
    // Once the claim has gone through, the row fails this test. The leg therefore uses the
    // function twice, as the tap's target and, when it gives null, as a sign of success. It taps
    // once, so it counts on a single claimable row being shown.
    if (detail && detail->IsComplete() && !detail->IsReceive()) return row->GetNode();
  }
  return nullptr;
}

std::string Claimed() {
  auto user = api::DataManager::User();
  auto mission = user ? user->Mission() : nullptr;
  // "(none)" means there is no mission data, while "none" below means that no daily mission has
  // been claimed.
  if (!mission) return "(none)";
  std::string out;
  // Lists the claimed daily missions, including those claimed before this leg. Ids 3 and 5 give
  // "daily 3, 5; waiting 2, received 7" once the present counts are added.
  for (const auto& detail : mission->DailyList())
    if (detail && detail->IsReceive()) out += (out.empty() ? "daily " : ", ") + std::to_string(detail->Id());
  return out.empty() ? "none" : out + "; " + PresentCounts();
}

// The accept button of the first shown request to answer.
engine::Node* FirstRequestAccept() {
  auto* s = road::ScreenOf<FriendScene>(FriendScene::kSceneName);
  if (!s || s->ApprovalFriends.empty()) return nullptr;
  for (auto* row : s->GetNode()->GetComponentsInChildren<scenes::home::friends::FriendItem>(false)) {
    auto bound = row->Bound();
    // The screen's rows are not all requests, so the bound entry decides, and the first request
    // found gives the button.
    if (bound && bound->IsApprovalFriend()) return row->GetNode()->Find("Accept");
  }
  return nullptr;
}

}  // namespace

void AddHomeSubLeg() {
  auto leg = Road::AddLeg("home-sub");
  // The leg's three visits start from Home and return there, so none depends on the screen the one
  // before it used.
  road::FromHome(leg, PresentBoxScene::kSceneName);
  leg.Print("presents", PresentCounts)
      // The second row by itself first: its own receive button receives its own present.
      .Until("a second present",
             [] {
               auto* box = road::ScreenOf<PresentBoxScene>(PresentBoxScene::kSceneName);
               if (!box || !box->PresentBoxScroll) return false;
               auto rows = box->PresentBoxScroll->GetNode()->GetComponentsInChildren<scenes::home::present_box::PresentItem>(false);
               // The second row must exist and have its entry bound before its id can be read;
               // until then the step waits.
               if (rows.size() < 2 || !rows[1]->Bound()) return false;
               // The id is noted inside the wait, before the receive tap. Once the present is
               // received, the second row may hold another entry, and the later steps could no
               // longer tell which one was meant.
               secondPresent = rows[1]->Bound()->Id();
               return true;
             })
      .Answer("閉じる")
      .TapNode("the second present's receive button",
               [] {
                 // The row is found again by the noted id at the moment of the tap, so no row
                 // pointer is carried over from the earlier step.
                 auto* row = PresentRow(secondPresent);
                 return row ? row->GetNode()->Find("Receive") : nullptr;
               })
      .Until("the second present came in",
             [] {
               auto* box = road::ScreenOf<PresentBoxScene>(PresentBoxScene::kSceneName);
               // Both tests are needed: the entry must have left the user data, and the screen
               // must have finished its work before the next button is tapped.
               return box && !box->Busy() && !Waiting(secondPresent);
             })
      .Print("second row received", [] { return "present " + std::to_string(secondPresent) + "; " + PresentCounts(); })
      .Tap("PresentBox/PresentBox/ReceiveAll")
      .Print("asked", [] {
        auto* box = road::ScreenOf<PresentBoxScene>(PresentBoxScene::kSceneName);
        return box ? std::to_string(box->PresentsDisplay.size()) + " lines" : std::string("(none)");
      })
      .Until("the confirmation open", [] {
        // The dialog must be open and at rest before its button is sent.
        auto* box = road::ScreenOf<PresentBoxScene>(PresentBoxScene::kSceneName);
        auto* dialog = box ? box->ReceiveAllDialog.Get() : nullptr;
        return dialog && dialog->IsOpen() && !dialog->IsPlayingAnimation;
      })
      .Answer("OK")
      .Send("PresentBox/PresentBox/Dialogs/ReceiveAllDialog/Buttons/Button0")
      .Until("the presents came in", [] {
        auto* box = road::ScreenOf<PresentBoxScene>(PresentBoxScene::kSceneName);
        // The flag alone does not end the wait: the message box has to be gone too, or the way
        // back Home would begin beneath it.
        return box && box->LastMessageBox() == nullptr && box->IsAllReceived;
      })
      .Print("received", PresentCounts);
  road::BackHome(leg);
  road::FromHome(leg, MissionScene::kSceneName);
  // The daily tab is opened first because ClaimableMission searches the shown rows of that list.
  // The answer is queued before the tap that leads to its dialog.
  leg.Print("missions", MissionCounts)
      .Tap("Mission/Mission/Tabs/Daily")
      .Answer("OK")
      .TapNode("the finished daily mission", ClaimableMission)
      .Until("the mission claimed", [] {
        auto* screen = road::ScreenOf<MissionScene>(MissionScene::kSceneName);
        // The null from ClaimableMission counts only with the screen present, as a missing screen
        // gives null too. The last test waits for the answered dialog to go before the leg heads
        // back.
        return screen && !screen->Busy() && ClaimableMission() == nullptr && road::NoDialogShown();
      })
      .Print("claimed", Claimed);
  road::BackHome(leg);
  road::FromHome(leg, FriendScene::kSceneName);
  // Both answers are queued before the accept is tapped, so they are ready when the dialogs come.
  leg.Print("friends", FriendCounts)
      .Tap("Friend/Friend/Tabs/FriendRequest")
      .Answer("はい")
      .Answer("閉じる")
      .TapNode("the request's accept", FirstRequestAccept)
      .Until("the request accepted", [] {
        auto* s = road::ScreenOf<FriendScene>(FriendScene::kSceneName);
        // An empty request list would also fit a screen whose lists are not filled yet, so at
        // least one friend is required as well. The lock and dialog tests hold the leg until the
        // screen can take the tap back Home.
        return s && s->ApprovalFriends.empty() && !s->Friends.empty() && !core::GameManager::ActionLocked() &&
               road::NoDialogShown();
      })
      .Print("accepted", FriendCounts);
  road::BackHome(leg);
}

}  // namespace kavro::app
