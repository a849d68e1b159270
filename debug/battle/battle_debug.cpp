/*
 * Drives the in-battle debug panel: HP and skill changes, a forced battle end, a status table and
 * a log window. Start makes the panel the live one and hands the battle code callbacks that reach
 * it through Instance, and OnDestroy takes them back. Buttons act on the fleets of the current
 * BattleScene and change nothing without one, while log changes go through QueueLogRebuild to a
 * coroutine that redraws and trims the log. BuildBattleDebugPanel creates the nodes and wires the
 * fields that these methods use.
 */
#include "debug/battle/battle_debug.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "base/parse.h"
#include "base/text.h"
#include "battle/battle_status.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "framework/debug.h"
#include "scenes/battle/battle_debug.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "shell/game_scene_layout.h"
#include "shell/layout_dialog.h"
#include "shell/layout_nodes.h"
#include "ui/timeline/director_extensions.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/scroll_view.h"

namespace kavro::scenes::kavro_debug {
namespace {

using Hooks = battle::BattleDebug;

engine::Ref<BattleDebug>& Live() {
  static engine::Ref<BattleDebug> live;
  return live;
}

// The shortest plain decimal text of a value.
template <class T>
std::string Plain(T value) {
  // 12.0 gives 12 and 12.5 gives 12.5. Text longer than the buffer makes to_chars fail, and 0 is
  // shown instead.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// One decimal, halves rounded away from zero.
std::string OneDecimal(double value) {
  char buffer[64];
  // Rounding comes before printing because %.1f alone can send an exact half to the even digit:
  // 0.25 would print 0.2, while here 2.5 becomes 3 and prints 0.3.
  std::snprintf(buffer, sizeof buffer, "%.1f", std::round(value * 10) / 10);
  return buffer;
}

// A fraction as a percentage with one decimal.
std::string Percent(float fraction) { return OneDecimal(static_cast<double>(fraction) * 100) + "%"; }

// The three separators hold two line breaks apiece, so the three columns stay level row by row.
constexpr const char* kNameSeparator = "\n———————————\n";
constexpr const char* kBaseSeparator = "\n——————————————————————————————————\n";
constexpr const char* kEffectiveSeparator = "\n\n";

}  // namespace

BattleDebug* BattleDebug::Instance() { return Live().Get(); }

bool BattleDebug::IsInvincible() { return Hooks::IsInvincible(); }
void BattleDebug::AddBattleLog(std::string_view addText) { Hooks::AddBattleLog(addText); }
void BattleDebug::CloseLog() { Hooks::CloseLog(); }
const std::string& BattleDebug::BattleLog() { return Hooks::BattleLog(); }

std::string BattleDebug::CutLog(std::string_view log) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    lines.push_back(log.substr(start, end - start));
    start = end + 1;
  }
  // From the end: each line is taken while the lines taken before it hold at most the bound.
  size_t taken = 0;
  size_t first = lines.size();
  // The bound is tested before a line is added, so the newest line survives whole and the total
  // can pass the bound: with a bound of 10 and three lines of 6, the last two are kept, 12 in all.
  while (first > 0 && taken <= kLogCharacters) {
    --first;
    // Counted in UTF-16 units, not bytes: 提督 is 2, though it takes 6 bytes in UTF-8. Line breaks
    // are not counted.
    taken += base::Utf16Length(lines[first]);
  }
  std::string cut;
  for (size_t i = first; i < lines.size(); ++i) {
    cut.append(lines[i]);
    cut.push_back('\n');
  }
  return cut;
}

void BattleDebug::Start() {
  Live() = engine::Ref<BattleDebug>(this);
  // The callbacks look the panel up on each call instead of capturing it, so after it is gone the
  // first answers false and the others do nothing.
  Hooks::SetPanel({
      [] {
        BattleDebug* panel = Instance();
        return panel && panel->InvincibleToggle && panel->InvincibleToggle->IsOn();
      },
      [] {
        if (BattleDebug* panel = Instance()) panel->QueueLogRebuild();
      },
      [] {
        if (BattleDebug* panel = Instance()) panel->CloseLogWindow();
      },
  });
  if (BattleLogToggle) {
    BattleLogToggle->onValueChanged.AddListener(engine::WhileAlive(this, [](BattleDebug* panel, bool on) {
      if (panel->BattleLogWindow) panel->BattleLogWindow->SetActive(on);
      panel->QueueLogRebuild();
    }));
  }
}

void BattleDebug::OnDestroy() {
  _textRect = nullptr;
  _scrollRect = nullptr;
  // A panel replaced by a later one must not clear that one's slot and hooks.
  if (Live().Get() == this) {
    Live() = {};
    Hooks::SetPanel({});
  }
}

battle::unit::FleetController* BattleDebug::PlayerFleetController() {
  return battle::BattleScene::Instance ? battle::BattleScene::Instance->PlayerFleetController : nullptr;
}
battle::unit::FleetController* BattleDebug::EnemyFleetController() {
  return battle::BattleScene::Instance ? battle::BattleScene::Instance->EnemyFleetController : nullptr;
}
battle::ui::Strategy* BattleDebug::Strategy() {
  return battle::BattleScene::Instance ? battle::BattleScene::Instance->Strategy : nullptr;
}

void BattleDebug::Open() {
  // Filled before the dialog shows; the table is a snapshot and does not follow the battle while
  // it is open.
  SetStatusText();
  if (DebugDialog) DebugDialog->Open();
}

// A missing field reads as empty text. Text that is no int32 logs a warning and counts as 0, so
// the HP buttons then apply a damage of 0.
int32_t BattleDebug::ReadAmount(engine::ui::InputField* field) {
  auto amount = base::TryParseInt32(field ? field->Text() : std::string());
  if (!amount) {
    core::Debug::LogWarning(kInvalidAmount);
    return 0;
  }
  return *amount;
}

void BattleDebug::ChangeHp(battle::unit::FleetController* fleet, int32_t damage) {
  if (fleet) fleet->Damage(damage);
}

// Up lowers the damage: minus the amount, which wraps as the engine's whole numbers do.
void BattleDebug::UpPlayerHp() {
  const int32_t amount = ReadAmount(PlayerHpTextField);
  // 500 becomes -500. The unsigned subtraction is needed for the lowest int32, whose plain
  // negation overflows; here it comes out as itself.
  ChangeHp(PlayerFleetController(), static_cast<int32_t>(0u - static_cast<uint32_t>(amount)));
}
void BattleDebug::DownPlayerHp() { ChangeHp(PlayerFleetController(), ReadAmount(PlayerHpTextField)); }
void BattleDebug::UpEnemyHp() {
  const int32_t amount = ReadAmount(EnemyHpTextField);
  ChangeHp(EnemyFleetController(), static_cast<int32_t>(0u - static_cast<uint32_t>(amount)));
}
void BattleDebug::DownEnemyHp() { ChangeHp(EnemyFleetController(), ReadAmount(EnemyHpTextField)); }

void BattleDebug::ChangePlayerSkill(SkillIndex index, int32_t sp) {
  battle::unit::FleetController* fleet = PlayerFleetController();
  if (!fleet) return;
  for (battle::unit::UnitController* view : fleet->UnitControllers) {
    // The try sits inside the loop, so an empty view or skill slot costs a warning and the
    // remaining units are still charged.
    try {
      if (!view || !view->BattleUnit) throw std::runtime_error("the unit view has no unit");
      auto& skill = view->BattleUnit->Skills[static_cast<size_t>(index)];
      if (!skill) throw std::runtime_error("the unit " + view->BattleUnit->Name() + " has no skill in that slot");
      skill->Charge(sp);
    } catch (const std::exception& e) {
      core::Debug::LogWarning(e.what());
    }
  }
  if (battle::ui::Strategy* strategy = Strategy(); strategy && strategy->StrategyAdmiralsController) {
    strategy->StrategyAdmiralsController->UpdateSkills();
  }
  core::binding::DataBinding::Notify("BattleSystem");
}

// Ends the battle by moving the timeline, not by emptying the enemy's HP: the director jumps to
// BattleEndLabel, and Resume comes last so that a paused scene goes on from there.
void BattleDebug::BattleWin() {
  battle::BattleScene* scene = battle::BattleScene::Instance;
  if (!scene) return;
  programmable_timeline::core::extensions::PlayableDirectorExtensions::Jump(scene->PlayableDirector(), "BattleEndLabel");
  if (scene->Strategy) scene->Strategy->ShowCommand(0);
  scene->Resume();
}

// Builds the three columns as parallel texts. Each append adds the same number of line breaks to
// all three, which is what keeps a name beside its values; a row added to one must be added to the
// others. With either fleet missing the old texts stay.
void BattleDebug::SetStatusText() {
  battle::unit::FleetController* player = PlayerFleetController();
  battle::unit::FleetController* enemy = EnemyFleetController();
  if (!player || !enemy) return;
  _names.clear();
  _base.clear();
  _effective.clear();
  auto append = [this](const std::string& names, const std::string& base, const std::string& effective) {
    _names += names;
    _base += base;
    _effective += effective;
  };
  auto separator = [&] { append(kNameSeparator, kBaseSeparator, kEffectiveSeparator); };
  // separateLast is true for the player's fleet, whose last block needs a separator before the
  // enemy heading, and false for the enemy's, which ends the table.
  auto blocks = [&](battle::unit::FleetController* fleet, bool separateLast) {
    const auto& views = fleet->UnitControllers;
    for (size_t i = 0; i < views.size(); ++i) {
      battle::unit::UnitController* view = views[i];
      if (view && view->BattleUnit && view->BattleUnit->Status) {
        // The number comes from the slot, so after an empty slot 2 the next unit is still Unit3.
        SetStatusText(*view->BattleUnit->Status, *view->BattleUnit, static_cast<int>(i) + 1);
      }
      if (separateLast || i + 1 < views.size()) separator();
    }
  };
  // The other two columns repeat the size tag around an empty line, so their heading row is as
  // tall as the named one.
  append("<size=42>自軍\n</size>\n", "<size=42>\n</size>\n", "<size=42>\n</size>\n");
  // Takes the place of the effective column's separator with the same two line breaks, and opens
  // the color that runs to the end of both fleets.
  append(kNameSeparator, kBaseSeparator, "<color=#FFFF00>\n\n");
  blocks(player, true);
  append("<size=42>敵軍\n</size>\n", "<size=42>\n</size>\n", "<size=42>\n</size>\n");
  separator();
  blocks(enemy, false);
  _effective += "</color>";
  if (StatusName) StatusName->text = _names;
  if (Status) Status->text = _base;
  if (BattleStatus) BattleStatus->text = _effective;
}

void BattleDebug::SetStatusText(const battle_system::BattleUnitStatus& s, battle_system::BattleUnit& unit,
                                int position) {
  // Ranges 0, 1 and 2 are short, middle and long; the array below lets the loops use one index for
  // the base and effective values.
  const battle_system::BattleStatus near = unit.GetStatus(nullptr, 0);
  const battle_system::BattleStatus middle = unit.GetStatus(nullptr, 1);
  const battle_system::BattleStatus far = unit.GetStatus(nullptr, 2);
  const battle_system::BattleStatus* ranges[] = {&near, &middle, &far};
  auto n = [](auto v) { return std::to_string(v) + "\n"; };
  _names += "Unit" + std::to_string(position) + "\n";
  _base += s.Name + "\n";
  _effective += "\n";
  _names += "Hp:\n";
  _base += n(s.Hp);
  _effective += n(near.Hp);
  const char* atk[] = {"短距離火力:\n", "中距離火力:\n", "長距離距離火力:\n"};
  const char* acc[] = {"短距離命中率:\n", "中距離命中率:\n", "長距離命中率:\n"};
  const char* count[] = {"短距離射撃回数:\n", "中距離射撃回数:\n", "長距離射撃回数:\n"};
  for (int i = 0; i < 3; ++i) {
    _names += atk[i];
    _base += n(s.Atk[static_cast<size_t>(i)]);
    _effective += n(ranges[i]->Atk);
  }
  for (int i = 0; i < 3; ++i) {
    _names += acc[i];
    // Stored in tenths of a percent: 955 shows as 95.5%. The effective value gets there through a
    // fraction, 0.955.
    _base += Plain(static_cast<float>(s.Acc[static_cast<size_t>(i)]) / 10.0f) + "%\n";
    _effective += Percent(static_cast<float>(ranges[i]->Acc) / 1000.0f) + "\n";
  }
  for (int i = 0; i < 3; ++i) {
    _names += count[i];
    _base += Plain(s.Count[static_cast<size_t>(i)]) + "\n";
    _effective += OneDecimal(ranges[i]->Count) + "\n";
  }
  _names += "回避率:\n";
  _base += Plain(static_cast<float>(s.Avd) / 10.0f) + "%\n";
  // From here down, as with Hp, the effective value is the one for short range.
  _effective += Plain(static_cast<float>(near.Avd) / 10.0f) + "%\n";
  _names += "防御力:\n";
  _base += n(s.Def);
  _effective += n(near.Def);
  _names += "修復力:\n";
  _base += n(s.Rep);
  _effective += n(near.Rep);
  // The last row has no line break, because the separator that follows starts with one.
  _names += "幸運度:";
  _base += std::to_string(s.Luk);
  _effective += std::to_string(near.Luk);
}

engine::RectTransform* BattleDebug::BattleLogTextRectTransform() {
  // Looked up once and kept; OnDestroy drops it.
  if (!_textRect && BattleLogText) _textRect = BattleLogText->GetNode()->GetRectTransform();
  return _textRect;
}

engine::RectTransform* BattleDebug::BattleLogScrollRectExRectTransform() {
  if (!_scrollRect && BattleLogScrollRectEx) _scrollRect = BattleLogScrollRectEx->GetNode()->GetRectTransform();
  return _scrollRect;
}

void BattleDebug::QueueLogRebuild() {
  if (_rebuildQueued) return;
  _rebuildQueued = true;
  engine::Forget(LogRebuild());
}

// The entries of one frame share one rebuild: at the frame's end the view shows the whole log,
// at the next frame's end it scrolls again and the stored log is cut.
engine::Task<void> BattleDebug::LogRebuild() {
  co_await engine::EndOfFrame();
  // Lowered before the work, so an entry that arrives from here on queues a rebuild of its own.
  _rebuildQueued = false;
  // The two accessor calls also fill _textRect and _scrollRect, which the layout calls below use
  // directly.
  if (!BattleLogWindow || !BattleLogText || !BattleLogScrollRectEx || !BattleLogTextRectTransform() ||
      !BattleLogScrollRectExRectTransform()) {
    co_return;
  }
  BattleLogText->text = Hooks::BattleLog();
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(_textRect);
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(_scrollRect);
  BattleLogScrollRectEx->SetVerticalNormalizedPosition(0);
  co_await engine::EndOfFrame();
  if (!BattleLogScrollRectEx) co_return;
  BattleLogScrollRectEx->SetVerticalNormalizedPosition(0);
  // Reads the log again, so entries added during the wait are cut with the rest; the shown text
  // keeps its length until the next rebuild.
  Hooks::SetBattleLog(CutLog(Hooks::BattleLog()));
}

void BattleDebug::CloseLogWindow() {
  if (!BattleLogWindow || !BattleLogToggle) return;
  BattleLogToggle->SetIsOn(false);
  // Hidden directly as well, so closing does not depend on the toggle reporting a change.
  BattleLogWindow->SetActive(false);
}

}  // namespace kavro::scenes::kavro_debug

namespace kavro::scenes::kavro_debug {
namespace {

using layout::Rect;
using layout::Target;

engine::ui::Text* TextIn(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         engine::Vector2 size) {
  auto* text = Rect(name, parent, position, size)->AddComponent<engine::ui::Text>();
  text->raycastTarget = false;  // a label takes no taps
  return text;
}

// The name doubles as node name and visible label, so changing one changes the other.
void Button(const std::string& name, engine::Node* parent, engine::Vector2 position, BattleDebug* panel,
            void (BattleDebug::*action)()) {
  engine::Node* node = Target(name, parent, position, {160, 60});
  TextIn("Label", node, {0, 0}, {160, 60})->text = name;
  layout::OnClick(node->AddComponent<core::ui::button::BaseButton>(), panel, action);
}

engine::ui::Toggle* ToggleIn(const std::string& name, engine::Node* parent, engine::Vector2 position) {
  engine::Node* node = Target(name, parent, position, {160, 60});
  TextIn("Label", node, {0, 0}, {160, 60})->text = name;
  return node->AddComponent<engine::ui::Toggle>();
}

}  // namespace

BattleDebug* BuildBattleDebugPanel(engine::Node* parent) {
  engine::Node* root = Rect("BattleDebug", parent, {0, 0}, {1920, 1080});
  auto* panel = root->AddComponent<BattleDebug>();
  panel->DebugDialog = game::BuildDialogBoxTemplate(root, true);
  panel->DebugDialog->GetNode()->SetName("DebugDialog");
  layout::KeepInLayout(panel->DebugDialog);
  // Controls go under the dialog's window and open and close with it, while the log window below
  // hangs from root and can stay up on its own.
  engine::Node* window = panel->DebugDialog->WindowRect->GetNode();

  panel->PlayerHpTextField = Target("PlayerHp", window, {-700, 380}, {200, 60})->AddComponent<engine::ui::InputField>();
  Button("UpPlayerHp", window, {-520, 380}, panel, &BattleDebug::UpPlayerHp);
  Button("DownPlayerHp", window, {-340, 380}, panel, &BattleDebug::DownPlayerHp);
  panel->EnemyHpTextField = Target("EnemyHp", window, {-700, 300}, {200, 60})->AddComponent<engine::ui::InputField>();
  Button("UpEnemyHp", window, {-520, 300}, panel, &BattleDebug::UpEnemyHp);
  Button("DownEnemyHp", window, {-340, 300}, panel, &BattleDebug::DownEnemyHp);
  Button("UpPlayerSkillFirst", window, {-700, 220}, panel, &BattleDebug::UpPlayerSkillFirst);
  Button("DownPlayerSkillFirst", window, {-520, 220}, panel, &BattleDebug::DownPlayerSkillFirst);
  Button("UpPlayerSkillSecond", window, {-340, 220}, panel, &BattleDebug::UpPlayerSkillSecond);
  Button("DownPlayerSkillSecond", window, {-160, 220}, panel, &BattleDebug::DownPlayerSkillSecond);
  Button("BattleWin", window, {20, 220}, panel, &BattleDebug::BattleWin);
  // Beside the amount boxes, clear of the dialog's close button.
  panel->InvincibleToggle = ToggleIn("Invincible", window, {-160, 300});
  panel->BattleLogToggle = ToggleIn("BattleLog", window, {20, 300});

  // The three status columns side by side, read as one table.
  engine::Node* columns = Rect("StatusColumns", window, {0, -160}, {1500, 640});
  panel->StatusName = TextIn("StatusName", columns, {-500, 0}, {500, 640});
  panel->Status = TextIn("Status", columns, {0, 0}, {500, 640});
  panel->BattleStatus = TextIn("BattleStatus", columns, {500, 0}, {500, 640});

  // The log window: a scroll view over the log text, hidden until its toggle is on.
  engine::Node* logWindow = Rect("BattleLogWindow", root, {560, 0}, {760, 1000});
  panel->BattleLogWindow = logWindow;
  engine::Node* scroll = Rect("ScrollView", logWindow, {0, 0}, {760, 1000});
  panel->BattleLogScrollRectEx = scroll->AddComponent<controls::scrollview::ScrollRectEx>();
  engine::Node* viewport = Rect("Viewport", scroll, {0, 0}, {760, 1000});
  // Clips the log text to the viewport as it grows past it.
  viewport->AddComponent<engine::ui::RectMask2D>();
  panel->BattleLogText = TextIn("BattleLogText", viewport, {0, 0}, {740, 1000});
  panel->BattleLogScrollRectEx->viewport = engine::Ref<engine::RectTransform>(viewport->GetRectTransform());
  // The text itself is the content, so a longer log gives more to scroll.
  panel->BattleLogScrollRectEx->content =
      engine::Ref<engine::RectTransform>(panel->BattleLogText->GetNode()->GetRectTransform());
  logWindow->SetActive(false);
  return panel;
}

}  // namespace kavro::scenes::kavro_debug
