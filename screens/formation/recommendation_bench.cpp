// One recommended formation over 1,000 held admirals (400 armament identities) and 1,000 held
// battlearks, each admiral steering a third of them, two units kept, cost limit 150, criterion 0
// (combat power), no unit views.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/data_context.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "screens/formation/recommendation.h"

namespace {

namespace master = kavro::api::types::master;
namespace user = kavro::api::types::user;
namespace recommend = kavro::scenes::formation::formation::recommend;

constexpr int kAdmirals = 1000;
constexpr int kIdentities = 400;
constexpr int kBattlearks = 1000;
constexpr int kShipRows = 30;
const base::DateTime kNow(2026, 5, 1, 3, 0, 0, 0, base::DateTimeKind::kUtc);

struct Store {
  Store() {
    kavro::messages::RegisterReflection();
    auto m = std::make_shared<master::All>();
    m->SetAdmirals(std::make_shared<master::Admirals>());
    for (int id = 1; id <= kIdentities; ++id) {
      auto a = std::make_shared<master::Admiral>();
      a->SetId(id);
      a->SetRarity(1 + id % 5);
      a->SetCost(5 + id % 10);
      // The group equals the row id, so two different identities never share a group and Fill's
      // rule of one admiral per master group does not come between them.
      a->SetGroup(id);
      // The product is taken before the remainder: id 129 gives 903 % 900 = 3, hence 503. Hit
      // points stay within 500 to 1399 and the minimum below them within 100 to 399, so the
      // minimum never exceeds the full value.
      a->SetHp(500 + 7 * id % 900);
      a->SetMinHp(100 + 3 * id % 300);
      // Exactly one size flag is true per admiral, and the battleark rows below use the same
      // remainders: 0 small, 1 medium, 2 large.
      a->SetSmallShip(id % 3 == 0);
      a->SetMediumShip(id % 3 == 1);
      a->SetLargeShip(id % 3 == 2);
      m->Admirals()->Items().push_back(a);
    }
    m->SetBattlearks(std::make_shared<master::Battlearks>());
    for (int id = 1; id <= kShipRows; ++id) {
      auto b = std::make_shared<master::Battleark>();
      b->SetId(id);
      b->SetRarity(1 + id % 5);
      b->SetCost(5 + id % 10);
      b->SetHp(1000 + 37 * id % 2000);
      b->SetMinHp(400 + 11 * id % 600);
      b->ShipType().push_back(id % 3 == 0 ? master::TagType::ShiptypeS
                                          : id % 3 == 1 ? master::TagType::ShiptypeM : master::TagType::ShiptypeL);
      m->Battlearks()->Items().push_back(b);
    }
    auto u = std::make_shared<user::All>();
    u->SetProfile(std::make_shared<user::Profile>());
    u->Profile()->SetCost(150);
    u->SetAdmirals(std::make_shared<user::Admirals>());
    for (int id = 1; id <= kAdmirals; ++id) {
      auto a = std::make_shared<user::Admiral>();
      a->SetId(id);
      // Adding 1 keeps the master id within 1 to 400, where the bare remainder would give 0 at
      // record 400. Records 1, 401 and 801 all map to row 2, so Order has repeated identities to
      // drop.
      a->SetAdmiralId(1 + id % kIdentities);
      a->SetLevel(1 + id % 50);
      u->Admirals()->Items().push_back(a);
    }
    u->SetBattlearks(std::make_shared<user::Battlearks>());
    for (int id = 1; id <= kBattlearks; ++id) {
      auto b = std::make_shared<user::Battleark>();
      b->SetId(10000 + id);
      b->SetBattlearkId(1 + id % kShipRows);
      b->SetLevel(1 + id % 50);
      u->Battlearks()->Items().push_back(b);
    }
    context = std::make_unique<kavro::data::ScopedDataContext>(m, u, kNow);
    // Two complete units kept in positions 0 and 1, the support in the last slot.
    deck = std::make_shared<user::Deck>();
    deck->SetDeckNo(1);
    // Record 3 maps to admiral row 4 and record 10003 to battleark row 4, both medium; the next
    // unit maps to row 5 on both sides, both large. Other ids here can break the size match.
    deck->SetUnit(0, 3, 10003);
    deck->SetUnit(1, 4, 10004);
    deck->SetUnit(5, -1, -1);
    deck->SetFlagShip(0);
    player = u;
  }

  // Declared first and so destroyed last: the deck and the player reference are released while the
  // context still exists.
  std::unique_ptr<kavro::data::ScopedDataContext> context;
  std::shared_ptr<user::All> player;
  std::shared_ptr<user::Deck> deck;
};

void BM_Recommendation(benchmark::State& state) {
  Store s;
  std::array<recommend::UnitPtr, 6> units{};
  for (size_t p = 0; p < 6; ++p) units[p] = s.deck->Units()[p];
  const std::array<int, 6> slotOf{0, 1, 2, 3, 4, 5};
  size_t placed = 0;
  for (auto _ : state) {
    // KeepUnits and Order edit both pools in place, so each pass builds them afresh; reused pools
    // would already be reduced and sorted.
    auto admirals = recommend::AdmiralPool(s.player->Admirals()->Items());
    auto battlearks = recommend::BattlearkPool(s.player->Battlearks()->Items());
    const int support = recommend::KeepUnits(units, admirals, battlearks);
    recommend::Order(0, admirals, battlearks);
    auto next = std::make_shared<user::Deck>();
    next->SetDeckNo(1);
    next->SetFlagShip(0);
    auto chosen = recommend::ChoosePairs(admirals, battlearks, s.deck->Cost(), 150, next);
    // The support slot has to be set before Fill, which expects it in place and skips that
    // position.
    next->SetUnit(slotOf[static_cast<size_t>(support)], -1, -1);
    recommend::Fill(*next, units, slotOf, support, chosen);
    // Counts the pairs ChoosePairs returned, not the positions Fill gave them.
    placed = chosen.size();
    benchmark::DoNotOptimize(next);
  }
  state.counters["pairs"] = static_cast<double>(placed);
}
BENCHMARK(BM_Recommendation)->Unit(benchmark::kMillisecond);

}  // namespace
