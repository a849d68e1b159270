/*
 * Builds the rows of an odds display, formats shares as percentages and provides steps for working
 * out those shares. A row keeps its raw share as a double and makes the text only on request, so
 * rounding never enters the stored value. The functions in odds log bad data and carry on with a
 * share of 0 or a skipped entry; they do not throw for it.
 */
#include "data/master/probability_display.h"

#include <cmath>
#include <cstdlib>

#include "base/format.h"
#include "base/round.h"
#include "data/data_context.h"
#include "data/member_registration.h"

namespace kavro::api::types::master {
namespace {

std::optional<std::string> RarityText(int32_t rarity) {
  if (rarity < 1) return std::nullopt;
  return "★" + std::to_string(rarity);
}

// The tests run in order and the first that holds gives the label.
std::optional<std::string> FactionLabel(const Admiral& a) {
  if (a.IsFactionAll()) return "全人派";
  if (a.IsFactionElect()) return "選民派";
  if (a.IsFactionEnd()) return "終末派";
  return std::nullopt;
}

// An empty name becomes an absent label, so a row never carries an empty type text.
std::optional<std::string> ShipTypeLabel(const Battleark& b) {
  std::string name = b.ShipTypeName();
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace

ProbabilityDisplay::ProbabilityDisplay(std::string caption, double probability)
    : _caption(std::move(caption)), _probabilityRaw(probability) {}

ProbabilityDisplay::ProbabilityDisplay(const Admiral& admiral, double probability)
    : _rarity(RarityText(admiral.Rarity())),
      _caption(admiral.Name()),
      _type(FactionLabel(admiral)),
      _probabilityRaw(probability) {}

ProbabilityDisplay::ProbabilityDisplay(const Battleark& battleark, double probability)
    : _rarity(RarityText(battleark.Rarity())),
      _caption(battleark.Name()),
      _type(ShipTypeLabel(battleark)),
      _probabilityRaw(probability) {}

std::string ProbabilityDisplay::Probability() const { return PercentText(_probabilityRaw); }

std::string PercentText(double raw) {
  const double n = ::base::RoundHalfToEven(raw * 100.0 * 1000.0);
  // Exact integer digits while the thousandths fit; beyond that the general number format.
  if (!std::isfinite(n) || std::fabs(n) >= 9.0e15) return ::base::Format(n / 1000.0, "0.000") + "%";
  // The check above must come first, since converting a non-finite or too large double to an
  // integer is undefined. Below 9.0e15 a double still holds every whole number exactly.
  const int64_t thousandths = static_cast<int64_t>(n);
  const uint64_t magnitude = static_cast<uint64_t>(thousandths < 0 ? -thousandths : thousandths);
  std::string frac = std::to_string(magnitude % 1000);
  // Restores leading zeros lost in the conversion: 50 thousandths give "50", padded to "050" for
  // "0.050%".
  frac.insert(0, 3 - frac.size(), '0');
  // The sign is written separately because the whole part may be 0: -50 thousandths must read
  // "-0.050%", and 0 / 1000 has no sign to show.
  std::string out = thousandths < 0 ? "-" : "";
  out += std::to_string(magnitude / 1000);
  out += '.';
  out += frac;
  out += '%';
  return out;
}

namespace odds {

// Must pass before a rarity is used as an index, because the share arrays have exactly seven slots
// and operator[] does not check.
bool CheckRarity(int32_t rarity, std::string_view what, int32_t id) {
  if (rarity >= 0 && rarity < 7) return true;
  data::DataContext::LogError("odds: " + std::string(what) + " " + std::to_string(id) + " has rarity " + std::to_string(rarity) +
                 " outside 0 to 6; skipped");
  return false;
}

double Share(int64_t part, int64_t whole, std::string_view what) {
  if (whole == 0) {
    data::DataContext::LogError("odds: " + std::string(what) + " weights sum to 0");
    return 0;
  }
  // Converted before dividing, since integer division would turn 1 of 4 into 0 and not 0.25.
  return static_cast<double>(part) / static_cast<double>(whole);
}

// With a kindShare of 0.5 and records of 30 and 70, the shares are 0.15 and 0.35. Rarities without
// a record keep 0.
RarityShares RecordShares(double kindShare, const Records& records) {
  RarityShares shares{};
  int64_t sum = 0;
  // The sum takes in every non-null record, even one skipped below for its rarity. Its part is
  // then missing from the result and is not spread over the others.
  for (const auto& r : records)
    if (r) sum += r->Probability();
  if (sum == 0) {
    // An empty list is a normal case and gives zeros without a log entry; records that sum to 0
    // are reported.
    if (!records.empty()) data::DataContext::LogError("odds: record probabilities sum to 0");
    return shares;
  }
  for (const auto& r : records) {
    if (!r || !CheckRarity(r->Rarity(), "record", r->Rarity())) continue;
    shares[r->Rarity()] = kindShare * (r->Probability() / static_cast<double>(sum));
  }
  return shares;
}

}  // namespace odds
}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// Rarity and Type can be absent, so they go through OptionalText, while the other getters are
// registered directly.
void RegisterOddsMembers() {
  using PD = master::ProbabilityDisplay;
  using PT = master::ProbabilityDisplayTable;
  r::Register<PD>("kavro.api.types.master.ProbabilityDisplay")
      .Property("Rarity", [](const PD& d) { return OptionalText(d.Rarity()); })
      .Property("Caption", &PD::Caption)
      .Property("Type", [](const PD& d) { return OptionalText(d.Type()); })
      .Property("ProbabilityRaw", &PD::ProbabilityRaw)
      .Property("Probability", &PD::Probability);
  // The table has public optional lists and no getters, so each property is a lambda that passes
  // its list through Present.
  r::Register<PT>("kavro.api.types.master.ProbabilityDisplayTable")
      .Property("AdmiralRarity", [](const PT& t) { return Present(t.AdmiralRarity); })
      .Property("BattlearkRarity", [](const PT& t) { return Present(t.BattlearkRarity); })
      .Property("AdmiralPickup", [](const PT& t) { return Present(t.AdmiralPickup); })
      .Property("BattlearkPickup", [](const PT& t) { return Present(t.BattlearkPickup); })
      .Property("Admirals", [](const PT& t) { return Present(t.Admirals); })
      .Property("Battlearks", [](const PT& t) { return Present(t.Battlearks); });
}

}  // namespace kavro::data::member_registration
