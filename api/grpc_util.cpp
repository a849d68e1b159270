/*
 * Keeps the client's copy of the server data behind one static pointer and merges each answer into
 * it level by level. The Update overloads descend from the whole result to its master and user
 * parts, and from the user part to its API response. Each one passes the Merge gate first and
 * hands the level below a writer that sets the child on its parent. Below the gate a field is
 * either replaced whole when present, merged by key, or copied unconditionally, and the choice
 * made for each field decides what an answer that omits it does.
 */
#include "api/grpc_util.h"
#include "base/reset_registry.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api {
namespace {

namespace user = types::user;
namespace master = types::master;

// A function-local static is built on first use, so it does not depend on the initialization order
// of other files.
std::shared_ptr<types::RpcResult>& Store() {
  static std::shared_ptr<types::RpcResult> store;
  return store;
}

// A message field given by its accessor names.
#define KAVRO_FIELD(Name) \
  [](const auto& h) -> const auto& { return h.Name(); }, [](auto& h, auto v) { h.Set##Name(std::move(v)); }

}  // namespace

// Returns a reference to the static pointer itself, so it shows a later SetRpcResult too. Copy the
// pointer to hold on to one result.
const std::shared_ptr<types::RpcResult>& GrpcUtil::RpcResult() { return Store(); }
void GrpcUtil::SetRpcResult(std::shared_ptr<types::RpcResult> result) { Store() = std::move(result); }
void GrpcUtil::ResetForTests() { Store() = nullptr; }

void GrpcUtil::Update(const std::shared_ptr<types::RpcResult>& dst, const Writer<types::RpcResult>& writer,
                      const std::shared_ptr<types::RpcResult>& src) {
  // When the gate stops, either the writer has taken the whole answer or there was nothing to
  // merge.
  if (!Merge(dst, src, writer)) return;
  types::RpcResult& d = *dst;
  // The writer is used only while the stored master part is null. It captures d by reference,
  // which is sound because it is called only during this call.
  Update(d.Master(), [&d](std::shared_ptr<master::All> m) { d.SetMaster(std::move(m)); }, src->Master());
  Update(d.User(), [&d](std::shared_ptr<user::All> u) { d.SetUser(std::move(u)); }, src->User());
  // The versions and the maintenance flag are taken from each answer that gets here, whatever they
  // hold, unlike the time below.
  d.SetMasterVersion(src->MasterVersion());
  d.SetStructVersion(src->StructVersion());
  d.SetIsMaintenance(src->IsMaintenance());
  // The time of the latest answer, for readers of the store; the clock keeps its own.
  if (src->Time()) d.SetTime(src->Time());
}

void GrpcUtil::Update(const std::shared_ptr<master::All>& dst, const Writer<master::All>& writer,
                      const std::shared_ptr<master::All>& src) {
  // On a first load the incoming tables become the stored ones here, and the list below is not
  // run.
  if (!Merge(dst, src, writer)) return;
  master::All& d = *dst;
  const master::All& s = *src;
  // Every table is replaced whole, never merged by key.
#define KAVRO_TABLE(Name) Assign(d, s, KAVRO_FIELD(Name))
  // A table absent from the answer keeps its stored copy, while one that is present but has no
  // rows still replaces it. A table missing from this list would stay as first loaded.
  KAVRO_TABLE(Admirals);           KAVRO_TABLE(Battlearks);           KAVRO_TABLE(BattlearkJoins);
  KAVRO_TABLE(Enemies);            KAVRO_TABLE(Notifications);        KAVRO_TABLE(Banners);
  KAVRO_TABLE(Skills);             KAVRO_TABLE(Effects);              KAVRO_TABLE(Stages);
  KAVRO_TABLE(StageWaves);         KAVRO_TABLE(Weathers);             KAVRO_TABLE(Landforms);
  KAVRO_TABLE(SeaLevels);          KAVRO_TABLE(DayParts);             KAVRO_TABLE(Passives);
  KAVRO_TABLE(Items);              KAVRO_TABLE(Missions);             KAVRO_TABLE(MissionDetails);
  KAVRO_TABLE(AdmiralLevel);       KAVRO_TABLE(AdmiralMaxLevel);      KAVRO_TABLE(BattlearkLevel);
  KAVRO_TABLE(BattlearkMaxLevel);  KAVRO_TABLE(AdmiralBondLevel);     KAVRO_TABLE(AdmiralBondMaxLevel);
  KAVRO_TABLE(PlayerLevel);        KAVRO_TABLE(PlayerMaxLevel);       KAVRO_TABLE(VoiceType);
  KAVRO_TABLE(Gachas);             KAVRO_TABLE(Shipbuildings);        KAVRO_TABLE(Blueprints);
  KAVRO_TABLE(Shops);              KAVRO_TABLE(Tags);                 KAVRO_TABLE(TagGroups);
  KAVRO_TABLE(Tarot);              KAVRO_TABLE(Bgms);                 KAVRO_TABLE(IconTypes);
  KAVRO_TABLE(Crest);              KAVRO_TABLE(SkillRank);            KAVRO_TABLE(AdmiralEvolutionRank);
  KAVRO_TABLE(BattlearkRudPoint);  KAVRO_TABLE(BattlearkEvolutionRank); KAVRO_TABLE(Bundle);
  KAVRO_TABLE(PassiveGrowth);      KAVRO_TABLE(PassiveRank);          KAVRO_TABLE(SkillGrowth);
  KAVRO_TABLE(SkillRelations);     KAVRO_TABLE(NgWord);               KAVRO_TABLE(Npc);
  KAVRO_TABLE(StageCount);         KAVRO_TABLE(Setting);
  // Read by nothing, but a new master file must not leave stale copies behind.
  KAVRO_TABLE(Stills);             KAVRO_TABLE(Map);                  KAVRO_TABLE(Maintenance);
#undef KAVRO_TABLE
}

void GrpcUtil::Update(const std::shared_ptr<user::All>& dst, const Writer<user::All>& writer,
                      const std::shared_ptr<user::All>& src) {
  if (!Merge(dst, src, writer)) return;
  user::All& d = *dst;
  const user::All& s = *src;
  // The usual record key. Lists whose rows are identified otherwise pass their own lambda below.
  auto id = [](const auto& row) { return row.Id(); };
  // KAVRO_FIELD expands to two arguments, the getter and the setter. A list without a deleted part
  // replaces the held one whole, otherwise it is merged by key: held ids 1, 2, 3 with 2 deleted
  // and 4 added become 1, 4, 3, as the new row takes the freed place.
  AssignArray(d, s, KAVRO_FIELD(Admirals), id);
  Assign(d, s, KAVRO_FIELD(Backup));
  AssignArray(d, s, KAVRO_FIELD(Battlearks), id);
  // Removals are applied before the incoming entries, so a key that is both deleted and sent
  // stays, with its new value.
  AssignMap(d, s, KAVRO_FIELD(Config));
  AssignArray(d, s, KAVRO_FIELD(Decks), id);  // merged by id, looked up by deck number
  AssignArray(d, s, KAVRO_FIELD(Friends), id);
  AssignArray(d, s, KAVRO_FIELD(Inventory), id);
  Assign(d, s, KAVRO_FIELD(Mission));
  Assign(d, s, KAVRO_FIELD(Profile));
  // Keyed by ship number, so a new progress row for the same number takes the place of the held
  // one.
  AssignArray(d, s, KAVRO_FIELD(ShipbuildingProgresses), [](const auto& row) { return row.ShipNo(); });
  AssignArray(d, s, KAVRO_FIELD(Shop), id);
  AssignArray(d, s, KAVRO_FIELD(Stage), id);
  Assign(d, s, KAVRO_FIELD(Tarot));
  Assign(d, s, KAVRO_FIELD(Unlock));
  Assign(d, s, KAVRO_FIELD(User));
  // Keyed by admiral, so in a merge two rows with the same AdmiralId collapse into one and the
  // later row wins.
  AssignArray(d, s, KAVRO_FIELD(Voice), [](const auto& row) { return row.AdmiralId(); });
  AssignArray(d, s, KAVRO_FIELD(StageCount), id);
  AssignArray(d, s, KAVRO_FIELD(Still), id);
  // Nested in the user part, so it is reached only when both user parts are present. Otherwise it
  // moves along with the whole user part.
  Update(d.UserApiResponse(), [&d](std::shared_ptr<user::UserApiResponse> r) { d.SetUserApiResponse(std::move(r)); },
         s.UserApiResponse());
}

void GrpcUtil::Update(const std::shared_ptr<user::UserApiResponse>& dst, const Writer<user::UserApiResponse>& writer,
                      const std::shared_ptr<user::UserApiResponse>& src) {
  if (!Merge(dst, src, writer)) return;
  user::UserApiResponse& d = *dst;
  const user::UserApiResponse& s = *src;
  // Message fields that the answer omits keep their stored value, so an earlier response stays
  // readable until another one replaces it.
  Assign(d, s, KAVRO_FIELD(Gacha));
  Assign(d, s, KAVRO_FIELD(LoginBonus));
  Assign(d, s, KAVRO_FIELD(Supports));  // whole, its deleted list not applied
  Assign(d, s, KAVRO_FIELD(BattleStatus));
  // Enum fields are always copied: an unset one reads 0.
  d.SetAdmiralPowerUpResponse(s.AdmiralPowerUpResponse());
  d.SetBattlearkPowerUpResponse(s.BattlearkPowerUpResponse());
  Assign(d, s, KAVRO_FIELD(Friend));
  // Copied without a presence test, so an answer that carries no friend status overwrites the
  // stored one.
  d.SetFriendApiStatus(s.FriendApiStatus());
  Assign(d, s, KAVRO_FIELD(ShipbuildingCompleteResponse));
  Assign(d, s, KAVRO_FIELD(TarotDrawStatus));
  Assign(d, s, KAVRO_FIELD(ShopRecord));
}

}  // namespace kavro::api

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constant exists only for its initializer, which registers the reset during static
// initialization. Nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Api, "GrpcUtil", [] { ::kavro::api::GrpcUtil::ResetForTests(); });
}  // namespace
