// What the training room's screens read of the player's records the same way: the decks' admiral
// ids, a held admiral by its id text, held counts and the crest rules by faction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::training {

using UserAdmiral = api::types::user::Admiral;
using UserAdmiralPtr = std::shared_ptr<UserAdmiral>;
using MasterAdmiral = api::types::master::Admiral;
using UserBattleark = api::types::user::Battleark;
using UserBattlearkPtr = std::shared_ptr<UserBattleark>;

// The player's admirals in store order (empty without a store).
const std::vector<UserAdmiralPtr>& HeldAdmirals();
// The first held admiral with that id, or null.
UserAdmiralPtr FindAdmiral(int64_t id);
// The first held admiral whose id written in decimal equals `text`, or null.
UserAdmiralPtr FindAdmiralByText(const std::string& text);

// The same for battlearks.
const std::vector<UserBattlearkPtr>& HeldBattlearks();
UserBattlearkPtr FindBattleark(int64_t id);
UserBattlearkPtr FindBattlearkByText(const std::string& text);

// The six slot ids of every deck in deck order, repeats, empty (0) and support (-1) slots kept.
std::vector<int64_t> AllDeckAdmirals();
// The same without repeats, in first-seen order.
std::vector<int64_t> DistinctDeckAdmirals();
// The six slot ids of the first active deck; empty without one.
std::vector<int64_t> ActiveDeckAdmirals();
// The profile's support admiral id, 0 without a profile.
int64_t SupportAdmiralId();
// The decks' battleark slots in deck order, repeats and the empty and support markers kept;
// the same without repeats; the profile's support battleark (0 without a profile).
std::vector<int64_t> AllDeckBattlearks();
std::vector<int64_t> DistinctDeckBattlearks();
int64_t SupportBattlearkId();

// The master item with that id, or null.
std::shared_ptr<api::types::master::Item> MasterItem(int32_t id);
// Count of the first inventory stack of the item, 0 without one.
int32_t HeldCount(int32_t itemId);
// The player's crests of a faction tag (101 green, 102 blue, 103 red); 0 for other tags.
int32_t HeldCrest(api::types::master::TagType faction);
// The faction tags 101, 102 and 103 of the master row, in that order.
std::vector<api::types::master::TagType> CrestFactions(const MasterAdmiral& master);
// True when the crests of at least one of the row's faction tags reach `cost`; false for a row
// without any of them.
bool AnyCrestCovers(const MasterAdmiral& master, int32_t cost);

// Shows or hides a layout node; nothing for a missing one.
void Show(const engine::Ref<engine::Node>& node, bool shown);
// Whether every item of the list is held at least in its count (first stacks); a null or empty
// list asks for nothing.
bool ItemsCovered(const std::vector<std::shared_ptr<api::types::ItemList>>* items);

// Row `stage` of an evolution list without the entries whose item id or count is 0; null for a
// stage the list has no row for.
std::shared_ptr<std::vector<std::shared_ptr<api::types::ItemList>>> StageItems(
    const std::vector<std::shared_ptr<api::types::ItemLists>>& rows, int32_t stage);

// The nodes of an evolution screen that show its base.
struct EvolutionView {
  const engine::Ref<engine::Node>&activeFrame, &standbyFrameBig, &activeFrameBig, &frameContent, &unit, &unitName,
      &baseSelectButton, &baseChangeButton, &startDarkButton, &startButton, &powerUpButton;
};
// Shows the chosen base: below its level cap the way to the power-up screen, at the cap the
// start button (or its dark twin when it cannot start); the big active frame replaces the
// standby frames.
void ShowEvolutionBase(const EvolutionView& view, bool atCap, bool canStart);

// Removes later repeats, keeping the first of each id.
std::vector<int64_t> Distinct(const std::vector<int64_t>& ids);
// Whether `text` reads as a 64-bit integer other than 0.
bool IsNonZeroId(const std::string& text);

}  // namespace kavro::scenes::training
