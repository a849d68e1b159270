/*
 * Builds the shell's whole node tree in code, with no scene asset behind it. BuildGameSceneLayout
 * makes the root canvas and its GameScene, hangs sorted layers below it, and stores in the shell's
 * references what the builders return. Builders give buttons a component and one of its methods,
 * so that component must exist before its buttons do. Panel movement and page switching live in
 * animator states whose callbacks place a rect or toggle a node. Texts and lists name store paths
 * in binding templates instead of being filled here. RegisterGameScene ties the build to the
 * scene's name, so that loading the scene runs it.
 */
#include "shell/game_scene_layout.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "binding/text_binders.h"
#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "framework/game_manager.h"
#include "kavro/types/user.msg.h"
#include "shell/command.h"
#include "shell/game_scene.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"
#include "shell/layout_nodes.h"
#include "shell/loading.h"
#include "shell/login_information.h"
#include "shell/menu.h"
#include "shell/services_layout.h"
#include "shell/spacer.h"
#include "ui/effects/tap_effector.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::game {
namespace {

using controls::dialogbox::DialogBox;
using engine::media::Animator;

using layout::GameButton;
using layout::Rect;
using layout::Target;

// A text of the layout; it takes no taps, so that it never covers what lies under it.
engine::ui::Text* Label(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size) {
  auto* text = Rect(name, parent, position, size)->AddComponent<engine::ui::Text>();
  text->raycastTarget = false;
  return text;
}

// A full-screen layer drawn above those with a lower order; the root already spans the screen.
engine::Node* Layer(const std::string& name, engine::Node* parent, int sortingOrder) {
  engine::Node* node = Rect(name, parent, {0, 0}, {1920, 1080});
  auto* canvas = node->AddComponent<engine::ui::Canvas>();
  // The canvas is nested under the root's canvas, so it has to override sorting for its own order
  // to count.
  canvas->overrideSorting = true;
  canvas->sortingOrder = sortingOrder;
  return node;
}


// Shown while "Loading" is set: Idle -> FadeIn -> Loading, and back through FadeOut. "Speed" is
// the transitions' playback speed, which the panel applies as it sets it.
void LoadingAnimator(Animator* a) {
  // No transition below tests "Speed", so it is declared by hand; "Loading" is named by the
  // conditions themselves.
  a->AddParameter("Speed");
  a->AddState(0, {"Idle", 0.25f});
  a->AddState(0, {"FadeIn", 0.25f});
  a->AddState(0, {"Loading", 1.0f, true});
  a->AddState(0, {"FadeOut", 0.25f});
  using Mode = Animator::Condition::Mode;
  a->AddTransition(0, {"Idle", "FadeIn", {{Mode::If, "Loading"}}});
  // Clearing "Loading" during the fade-in leads straight to FadeOut, so a very short load need not
  // pass through the Loading state.
  a->AddTransition(0, {"FadeIn", "FadeOut", {{Mode::IfNot, "Loading"}}});
  // With no condition, this is taken on exit time: `true, 1` waits until the state has played
  // through once, 0.25 s at normal speed. FadeOut returns to Idle in the same way.
  a->AddTransition(0, {"FadeIn", "Loading", {}, true, 1});
  a->AddTransition(0, {"Loading", "FadeOut", {{Mode::IfNot, "Loading"}}});
  // A new load that starts during the fade-out turns back to FadeIn without first going through
  // Idle.
  a->AddTransition(0, {"FadeOut", "FadeIn", {{Mode::If, "Loading"}}});
  a->AddTransition(0, {"FadeOut", "Idle", {}, true, 1});
}

// Moves `rect` to `position` whenever the state is evaluated; its group takes presses only
// where it is `reachable`.
std::function<void(float)> PlaceAt(engine::RectTransform* rect, engine::Vector2 position, bool reachable) {
  // Position and flag are captured by value, because the animator state keeps this callback long
  // after PlaceAt has returned.
  return engine::WhileAlive(rect, [position, reachable](engine::RectTransform* r, float) {
    // Written only when it differs, so evaluating a resting state again leaves the rect untouched.
    if (!(r->AnchoredPosition() == position)) r->SetAnchoredPosition(position);
    if (auto* group = r->GetNode()->GetComponent<engine::ui::CanvasGroup>()) {
      // Both flags change together: a panel that is out of reach neither reacts to a press nor
      // holds it back from what lies beneath.
      group->interactable = reachable;
      group->blocksRaycasts = reachable;
    }
  });
}

// The header bar: shown while "IsShow" is set, otherwise above the top edge, out of reach of
// taps; with "WithAnimation" it slides over 0.2 s, without it moves at once.
void MenuAnimator(Animator* a, engine::RectTransform* bar, engine::Vector2 shown, engine::Vector2 hidden) {
  a->AddState(0, {"Hide", 0.2f, false, {}, PlaceAt(bar, hidden, false)});
  a->AddState(0, {"Show", 0.2f, false, {}, PlaceAt(bar, shown, true)});
  using Mode = Animator::Condition::Mode;
  // Each direction has two transitions with the same "IsShow" test, split by "WithAnimation", so
  // only one of them can match. The first blends over 0.2 s; the second gives no duration.
  for (auto [from, to, mode] : {std::tuple{"Hide", "Show", Mode::If}, std::tuple{"Show", "Hide", Mode::IfNot}}) {
    a->AddTransition(0, {from, to, {{mode, "IsShow"}, {Mode::If, "WithAnimation"}}, false, 1, 0.2f});
    a->AddTransition(0, {from, to, {{mode, "IsShow"}, {Mode::IfNot, "WithAnimation"}}});
  }
}

// The side panel: beyond the left edge while closed, at the edge its open bool names.
void CommandAnimator(Animator* a, engine::RectTransform* panel) {
  // The panel is 600 wide around its centre: at -1300 it spans -1600 to -1000, beyond the left
  // edge at -960, and at 660 it spans 360 to 960, flush with the right edge. Both sides close to
  // this one place on the left.
  a->AddState(0, {"Closed", 0.2f, false, {}, PlaceAt(panel, {-1300, 0}, false)});
  a->AddState(0, {"LeftOpen", 0.2f, false, {}, PlaceAt(panel, {-660, 0}, true)});
  a->AddState(0, {"RightOpen", 0.2f, false, {}, PlaceAt(panel, {660, 0}, true)});
  using Mode = Animator::Condition::Mode;
  for (const char* side : {"LeftOpen", "RightOpen"}) {
    // No transition joins the two open states directly, so changing sides passes through Closed.
    a->AddTransition(0, {"Closed", side, {{Mode::If, side}}});
    a->AddTransition(0, {side, "Closed", {{Mode::IfNot, side}}});
  }
}

// The bar runs from 0 to 100, not 0 to 1, so a value written to it has to be a percentage.
engine::ui::Slider* ProgressBar(engine::Node* parent) {
  engine::Node* node = Rect("ProgressBar", parent, {0, -400}, {1400, 24});
  engine::Node* fill = Rect("Fill", node, {0, 0}, {0, 0});  // the slider sizes it
  auto* slider = node->AddComponent<engine::ui::Slider>();
  slider->fillRect = fill->GetRectTransform();
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  slider->SetValue(0);
  return slider;
}

// Builds the loading screen inside its layer. The layer stays active; showing and hiding concerns
// only the panel.
Loading* BuildLoading(engine::Node* layer) {
  engine::Node* panel = Rect("Loading", layer, {0, 0}, {1920, 1080});
  // Switched off before any component is added, so that Loading wakes when the panel is first
  // shown, by which time the references below are set.
  panel->SetActive(false);
  panel->AddComponent<engine::ui::Image>()->color = engine::Color{0.05f, 0.1f, 0.2f, 1};  // the title's night sea
  LoadingAnimator(panel->AddComponent<Animator>());
  auto* loading = panel->AddComponent<Loading>();
  loading->ProgressBar = ProgressBar(panel);
  loading->PercentText = Label("PercentText", panel, {760, -360}, {240, 40});
  engine::Node* tipsNode = Rect("Tips", panel, {0, -200}, {1400, 240});
  auto* tips = tipsNode->AddComponent<tips::Tips>();
  tips->Title = Label("Title", tipsNode, {0, 90}, {1400, 40});
  tips->Description = Label("Description", tipsNode, {0, -20}, {1400, 180});
  loading->Tips = tips;
  return loading;
}

// The held counts the bar's box parts read: the number of rows of the player's lists.
void RegisterHeldCounts() {
  // The initialiser of a function-local static runs on the first call only, so building the layout
  // again in the same process does not register the types twice.
  static const bool once = [] {
    namespace user = api::types::user;
    // The binding templates find a value by its registered name, so "Count" here must match the
    // "{User.Admirals.Count}" that BuildMenu writes.
    engine::reflect::Register<user::Admirals>("kavro.api.types.user.Admirals")
        .Property("Count", [](const user::Admirals& a) { return a.Count(); });
    engine::reflect::Register<user::Battlearks>("kavro.api.types.user.Battlearks")
        .Property("Count", [](const user::Battlearks& b) { return b.Count(); });
    return true;
  }();
  (void)once;
}

// Builds the header bar. Back goes to the menu itself, while the box extension and the formation
// clear go to the shell, which is why the shell is passed in.
Menu* BuildMenu(engine::Node* parent, GameScene* shell) {
  // Comes before the parts below, whose templates read the counts registered here.
  RegisterHeldCounts();
  engine::Node* bar = Rect("Menu", parent, {0, 650}, {1920, 100});
  bar->AddComponent<engine::ui::CanvasGroup>();
  // The bar is 100 high around its centre: at 490 it spans 440 to 540, flush with the top edge of
  // a 1080-high screen, and at 650 it begins at 600, wholly above it. The bar is also created at
  // 650, so it starts where the Hide state would put it.
  MenuAnimator(bar->AddComponent<Animator>(), bar->GetRectTransform(), {0, 490}, {0, 650});
  auto* menu = bar->AddComponent<Menu>();
  engine::Node* header = Rect("Header", bar, {0, 0}, {1920, 100});
  menu->Title = Label("Title", header, {-700, 10}, {400, 50});
  menu->SubTitle = Label("SubTitle", header, {-700, -30}, {400, 30});
  menu->FotNewRodinProB = engine::ui::MakeFont("FOT-NewRodinPro-B");
  menu->MorrisSansProM = engine::ui::MakeFont("MorrisSansPro-M");
  engine::Node* buttons = Rect("Buttons", header, {-900, 0}, {600, 100});
  menu->Buttons = buttons;
  menu->MenuBack = GameButton("Back", buttons, {0, 0}, {100, 100}, menu, &Menu::BackScene)->GetNode();
  layout::Caption(menu->MenuBack.Get(), "戻る", 24);
  engine::Node* extension =
      GameButton("BoxExtension", buttons, {120, 0}, {100, 100}, shell, &GameScene::ExtendDialogOpen)->GetNode();
  layout::Caption(extension, "保有枠拡張", 18);
  menu->MenuBoxExtension = {extension};
  engine::Node* clear =
      GameButton("FormationClear", buttons, {240, 0}, {100, 100}, shell, &GameScene::AllClearClick)->GetNode();
  layout::Caption(clear, "編成クリア", 18);
  menu->MenuFormationClear = {clear};
  engine::Node* parameters = Rect("Parameters", header, {400, 0}, {1100, 100});
  menu->MenuParameters = parameters;
  // The store's balances and counts; the bar only switches the parts on and off.
  auto part = [parameters](const std::string& name, float x, const std::string& bound) {
    // Parts are 150 wide and stand 150 apart, from -450 to 450, so the seven of them take 1050 of
    // the parent's 1100. A wider part would run into its neighbour.
    return layout::BoundText(name, parameters, {x, 0}, {150, 60}, bound)->GetNode();
  };
  menu->MenuCrystal = part("Crystal", -450, "{User.Inventory.RavEzedeDisplay}");
  menu->MenuAdp = {part("Adp", -300, "{User.Inventory.AdmiralPointDisplay}")};
  menu->MenuAkp = {part("Akp", -150, "{User.Inventory.RudPointDisplay}")};
  menu->MenuAdmiralBoxValue = {part("AdmiralBoxValue", 0, "{User.Admirals.Count} / {User.Profile.MaxAdmiral}")};
  menu->MenuBattlearkBoxValue = {
      part("BattlearkBoxValue", 150, "{User.Battlearks.Count} / {User.Profile.MaxBattleark}")};
  // The cost of the deck being edited, as the screen that shows this part publishes it.
  menu->MenuDeckCost = {part("DeckCost", 300, "{DeckCost}")};
  menu->MenuFriend = {part("Friend", 450, "{User.Friends.FriendCount} / {User.Profile.MaxFriends}")};
  // Beside the bar, so that it covers the screen wherever the bar is.
  engine::Node* mask = Target("MenuMask", parent, {0, 0}, {1920, 1080});
  mask->SetActive(false);
  menu->Mask = mask;
  // Left until last, so that the menu has its buttons, parts and mask in place when its first mode
  // is set.
  menu->SetMenu(0);
  return menu;
}

// Builds the side panel in its closed place, together with the edge tabs, which are its siblings
// and therefore stay put when the panel moves.
Command* BuildCommand(engine::Node* parent) {
  engine::Node* node = Rect("Command", parent, {-1300, 0}, {600, 1080});
  node->AddComponent<engine::ui::CanvasGroup>();
  CommandAnimator(node->AddComponent<Animator>(), node->GetRectTransform());
  auto* command = node->AddComponent<Command>();
  // The tabs at the screen's edges that open it, below the panel.
  for (bool right : {false, true}) {
    // A tab is 50 wide, so a centre at 935 spans 910 to 960 and touches the screen's edge. The
    // loop's `right` also goes to Command::Open, so the tab tells the panel which side to open on.
    engine::Node* tab = GameButton(right ? "CommandOpenRight" : "CommandOpenLeft", parent, {right ? 935.0f : -935.0f, 0},
                                   {50, 240}, command, &Command::Open, right)
                            ->GetNode();
    layout::Caption(tab, "メニュー", 20);
    // Taking the panel's own index pushes the panel up by one. With Menu and MenuMask at 0 and 1,
    // Command starts at 2; the first tab moves from 3 to 2 and Command becomes 3, then the second
    // takes 3 and Command becomes 4, above both.
    tab->SetSiblingIndex(node->GetSiblingIndex());
  }
  // The fixed buttons are placed by their top-left corners from the panel's top-left corner.
  auto fixed = [](engine::Node* button) {
    // With the anchors and the pivot all at the top-left, {22, -12} reads as 22 to the right and
    // 12 down from the panel's corner.
    engine::RectTransform* rect = button->GetRectTransform();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    return rect;
  };
  engine::Node* homeNode = Target("HomeButton", node, {22, -12}, {200, 80});
  // Home is given an address and its command rather than a click method here, unlike the close
  // button below.
  auto* homeButton = homeNode->AddComponent<CommandButton>();
  homeButton->Address = "Home";
  homeButton->Command = command;
  layout::Caption(homeNode, "ホーム");
  command->HomeButton = fixed(homeNode);
  // Home covers 22 to 222, so starting at 261 leaves a gap of 39 between the two buttons.
  engine::Node* closeNode = GameButton("CloseButton", node, {261, -12}, {200, 80}, command, &Command::Close)->GetNode();
  layout::Caption(closeNode, "閉じる");
  command->CloseButton = fixed(closeNode);
  return command;
}

// Builds the four edge bars, created without size at the middle of their edges.
Spacer* BuildSpacer(engine::Node* parent) {
  engine::Node* node = Rect("Spacer", parent, {0, 0}, {1920, 1080});
  auto* spacer = node->AddComponent<Spacer>();
  auto bar = [&](const std::string& name, engine::Vector2 anchor) {
    engine::Node* b = Rect(name, node, {0, 0}, {0, 0});
    // Setting both anchors to one point ties the bar to that spot on the edge, so it follows the
    // edge if the parent's size changes.
    b->GetRectTransform()->SetAnchorMin(anchor);
    b->GetRectTransform()->SetAnchorMax(anchor);
    b->AddComponent<engine::ui::Image>()->raycastTarget = false;
    Rect("Contents", b, {0, 0}, {100, 100});
    return b->GetRectTransform();
  };
  // The pairs are ordered: top before bottom here, left before right below. Code that indexes them
  // depends on it.
  spacer->HorizontalSpacer = {bar("Top", {0.5f, 1}), bar("Bottom", {0.5f, 0})};
  spacer->VerticalSpacer = {bar("Left", {0, 0.5f}), bar("Right", {1, 0.5f})};
  return spacer;
}

// The notice dialog's animator: the outgoing and incoming page moves, and the list/detail switch.
// "Detail" shows the notice's own page, "List" takes it away again.
void InformationAnimator(Animator* a, engine::Node* description) {
  // Makes a state callback that switches the page on or off. It compares first, because the state
  // may be evaluated many times and SetActive is needed only on a change.
  auto show = [description](bool on) {
    return engine::WhileAlive(description->GetRectTransform(), [on](engine::RectTransform* r, float) {
      if (r->GetNode()->ActiveSelf() != on) r->GetNode()->SetActive(on);
    });
  };
  a->AddState(0, {"Idle", 0.2f});
  a->AddState(0, {"Detail", 0.2f, false, {}, show(true)});
  a->AddState(0, {"List", 0.2f, false, {}, show(false)});
  // The two page moves carry no callback, so paging leaves the notice page as Detail or List last
  // set it.
  a->AddState(0, {"MoveInfo1", 0.15f});
  a->AddState(0, {"MoveInfo2", 0.15f});
  using Mode = Animator::Condition::Mode;
  for (const char* trigger : {"Detail", "List", "MoveInfo1", "MoveInfo2"}) {
    // The empty source name stands for any state, so a trigger works wherever the animator is.
    // Nothing leads back to Idle: the animator rests in the last state triggered.
    a->AddTransition(0, {"", trigger, {{Mode::If, trigger}}});
  }
}

// A text showing `bound` (a binding template).
void BoundLabel(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                const std::string& bound) {
  engine::ui::Text* text = Label(name, parent, position, size);
  text->raycastTarget = false;
  text->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(bound);
}

// A list view of notices: a column of rows, each showing its title and opening its notice when
// tapped.
engine::Node* InformationList(const std::string& name, engine::Node* parent, const std::string& target) {
  engine::Node* list = layout::Column(name, parent, {0, 0}, {800, 360}, 10, {0, 0, 0, 10});
  engine::Node* row = Target("Row", list, {0, 0}, {780, 60});
  // The row is a pattern for Repeat, which fills the list from the `target` path; it stays
  // inactive so that it does not show up as an entry itself. In its template, `*` stands for the
  // row's own element.
  row->SetActive(false);
  auto* item = row->AddComponent<login_information::InformationItem>();
  BoundLabel("Title", row, {0, 0}, {760, 60}, "{*.Title}");
  layout::OnClick(row->AddComponent<core::ui::button::BaseButton>(), item, &login_information::InformationItem::Select);
  layout::Repeat(list, target, item);
  return list;
}

// The day's login bonus: the continued-login reward and the running total; once the day's bonus
// was seen, a mark says it was received.
void BuildLoginBonus(engine::Node* contents) {
  // The shared start of the paths below; with ".ContinueLoginBonusList" added it becomes
  // "User.UserApiResponse.LoginBonus.ContinueLoginBonusList".
  const std::string bonus = "User.UserApiResponse.LoginBonus";
  engine::Node* panel = Rect("LoginBonus", contents, {-300, 120}, {900, 500});
  Label("Title", panel, {0, 210}, {860, 60})->text = "ログインボーナス";
  engine::Node* fresh = Rect("Today", panel, {0, 150}, {860, 50});
  // This line and "Received" share one position and test one flag in opposite senses, the last
  // argument inverting it here, so only one of them shows. The flag being set means the bonus was
  // already seen.
  layout::ShownWhen(fresh, "LoginInformation.IsGetLoginBonus", true);
  Label("Text", fresh, {0, 0}, {860, 50})->text = "本日のログインボーナスを獲得しました";
  engine::Node* seen = Rect("Received", panel, {0, 150}, {860, 50});
  layout::ShownWhen(seen, "LoginInformation.IsGetLoginBonus");
  Label("Text", seen, {0, 0}, {860, 50})->text = "受け取り済み";
  engine::Node* rewards = layout::Column("ContinueLoginBonus", panel, {0, 0}, {860, 200}, 4);
  engine::Node* row = Rect("Reward", rewards, {0, 0}, {860, 60});
  row->SetActive(false);
  layout::BoundText("Name", row, {-120, 0}, {560, 60}, "{*.RewardName}");
  layout::BoundText("Count", row, {320, 0}, {200, 60}, "×{*.Count}");
  layout::Repeat(rewards, bonus + ".ContinueLoginBonusList", row->AddComponent<core::repeater::RepeatItem>());
  layout::BoundText("NextDay", panel, {0, -150}, {860, 50}, "次回 {" + bonus + ".NextDayDisplay}日目");
  layout::BoundText("TotalDay", panel, {0, -210}, {860, 50}, "累計ログイン {" + bonus + ".TotalLoginDayDisplay}日");
}

// The player's profile beside the bonus.
void BuildLoginProfile(engine::Node* contents) {
  // The bonus panel spans -750 to 150 and this one 200 to 800, leaving 50 between them. Widening
  // either one uses up that gap.
  engine::Node* panel = Rect("Profile", contents, {500, 120}, {600, 500});
  layout::BoundText("Name", panel, {0, 150}, {560, 60}, "{User.Profile.Name}");
  layout::BoundText("Level", panel, {0, 80}, {560, 50}, "Lv.{User.Profile.Level}");
  layout::BoundText("ContinueLogin", panel, {0, 10}, {560, 50}, "連続ログイン {User.Profile.ContinueLogin}日");
  layout::BoundText("TotalLogin", panel, {0, -60}, {560, 50}, "累計ログイン {User.Profile.TotalLogin}日");
}

// Builds the login window: the bonus, the profile, three notice buttons and the notice dialog they
// open. Everything visible hangs under Contents.
login_information::LoginInformation* BuildLoginInformation(engine::Node* parent) {
  using login_information::LoginInformation;
  engine::Node* node = Rect("LoginInformation", parent, {0, 0}, {1920, 1080});
  auto* window = node->AddComponent<LoginInformation>();
  // While open it covers the screen: nothing below it can be reached until it is closed.
  engine::Node* contents = Target("Contents", node, {0, 0}, {1920, 1080});
  contents->GetComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.6f};
  // Only Contents is switched off. The node that holds the window component stays active, so the
  // component is still there to open it.
  contents->SetActive(false);
  window->Contents = contents;
  layout::Caption(GameButton("CloseButton", contents, {860, 440}, {100, 100}, window, &LoginInformation::Close)->GetNode(),
                  "閉じる", 24);
  BuildLoginBonus(contents);
  BuildLoginProfile(contents);
  // The buttons are all made at x = 0 and RowRun spreads them: 260 wide with gaps of 40, they
  // start at -430, -130 and 170 and end at 430, which centres the row. Another button or a new
  // width needs a new start value.
  layout::RowRun(contents, -430, 40, [contents, window] {
    const std::pair<const char*, const char*> lists[] = {{"Info", "お知らせ"}, {"Bug", "不具合情報"}, {"Member", "会員向け"}};
    for (const auto& [list, caption] : lists) {
      std::string name = list;
      // The one key serves twice: "Info" names the node "InfoButton" and is also the argument a
      // click passes to InformationDialogOpen.
      auto* button =
          GameButton(name + "Button", contents, {0, -400}, {260, 90}, window, &LoginInformation::InformationDialogOpen, name);
      Label("Label", button->GetNode(), {0, 0}, {260, 90})->text = caption;
    }
  });
  DialogBox* dialog = BuildDialogBoxTemplate(contents, true);
  dialog->GetNode()->SetName("InformationDialog");
  // Its lists and its notice page write what it shows; the box's own description stays unused.
  dialog->Description->GetNode()->SetActive(false);
  // Kept in the layout and opened by the window: its close button and backdrop close it.
  layout::KeepInLayout(dialog);
  // The dialog has its own switch besides that of Contents, so showing the window does not bring
  // the dialog up with it.
  dialog->GetNode()->SetActive(false);
  window->InformationDialog = dialog;
  auto* animator = dialog->GetNode()->AddComponent<Animator>();
  window->InformationDialogAnimator = animator;
  window->InformationDialogTitle = dialog->Title;
  window->InformationDialogTitleLayout = dialog->TitleLayout;
  engine::Node* body = dialog->WindowRect->GetNode();
  // The lists and the notice page all fill the same 800 by 360 area of the body, so they would
  // overlap if more than one were active.
  window->NormalInformationList = InformationList("NormalInformationList", body, "LoginInformation.NormalInformations");
  window->BugInformationList = InformationList("BugInformationList", body, "LoginInformation.BugInformations");
  window->MemberInformationList = InformationList("MemberInformationList", body, "LoginInformation.MemberInformations");
  window->EventInformationList = Rect("EventInformationList", body, {0, 0}, {800, 360});
  engine::Node* description = Rect("DescriptionInformation", body, {0, 0}, {800, 360});
  window->DescriptionInformation = description;
  window->DescriptionInformationLayout = description->GetRectTransform();
  InformationAnimator(animator, description);
  // The page is bound to whichever notice is selected, so moving to another one changes the bound
  // value and needs no new nodes.
  BoundLabel("Title", description, {0, 150}, {800, 50}, "{LoginInformation.SelectedNotification.Title}");
  BoundLabel("Content", description, {0, -20}, {800, 260}, "{LoginInformation.SelectedNotification.Content}");
  layout::Caption(
      GameButton("BackToList", description, {340, 150}, {120, 50}, window, &LoginInformation::CloseInformationDescription)
          ->GetNode(),
      "一覧へ", 22);
  // Previous and next hang on the body, not on the notice page, so the animator's hiding of the
  // page does not hide them. The window keeps references to both for that reason.
  window->PrevButton =
      GameButton("PrevButton", body, {-420, 0}, {80, 120}, window, &LoginInformation::PrevInformation)
          ->GetNode();
  layout::Caption(window->PrevButton.Get(), "前へ", 22);
  window->NextButton =
      GameButton("NextButton", body, {420, 0}, {80, 120}, window, &LoginInformation::NextInformation)
          ->GetNode();
  layout::Caption(window->NextButton.Get(), "次へ", 22);
  // Called once the list references above are set, as they are what it works on.
  window->ListInactive();
  return window;
}

TapEffector* BuildTapEffector(engine::Node* layer) {
  engine::Node* node = engine::Node::Create("TapEffector", layer);
  node->SetActive(false);  // wakes once its references are set
  auto* effector = node->AddComponent<TapEffector>();
  engine::Node* cameraNode = engine::Node::Create("TargetCamera", node);
  cameraNode->SetPosition({960, 540, -10});  // over the screen's centre
  effector->TargetCamera = cameraNode->AddComponent<engine::ui::Camera>();
  engine::Node* image = Rect("TargetRawImage", node, {0, 0}, {1920, 1080});
  auto* raw = image->AddComponent<engine::ui::RawImage>();
  // This image spans the screen in the topmost layer; as a raycast target it would take the taps
  // meant for everything beneath it.
  raw->raycastTarget = false;
  effector->TargetRawImage = raw;
  // The first list holds colours and the second opacity, each paired with a time from 0 to 1: a
  // particle goes from white to pale blue while fading from opaque to clear.
  const engine::Gradient fade({{{1, 1, 1, 1}, 0}, {{0.6f, 0.8f, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  auto item = [&](const std::string& name, float lifetime) {
    engine::Node* n = engine::Node::Create(name, node);
    auto* particles = n->AddComponent<engine::ui::ParticleSystem>();
    particles->startLifetime = lifetime;
    n->AddComponent<tap_effector::TapEffect>()->GradientColor = fade;
    return engine::Ref<engine::ui::ParticleSystem>(particles);
  };
  effector->TapEffectItems = {item("TapBurst", 0.5f), item("TapRing", 0.4f)};
  // Emit values pair with items by index: 8 belongs to TapBurst and 1 to TapRing. An item added to
  // one list needs its value at the same place in the other; the drag lists pair likewise.
  effector->TapEffectEmits = std::vector<int>{8, 1};
  effector->DragEffectItems = {item("DragTrail", 0.4f), item("DragSpark", 0.3f)};
  effector->DragEffectEmits = std::vector<int>{1, 3};
  node->SetActive(true);
  return effector;
}

}  // namespace

// `titled` picks both the node's name and the frame's parts. Besides the shell's two templates,
// the notice dialog is built from the titled form and then renamed.
DialogBox* BuildDialogBoxTemplate(engine::Node* parent, bool titled) {
  return layout::DialogFrame(titled ? "DialogBox" : "MessageBox", parent, layout::DialogParts::MessageBox(titled));
}

// Builds the tree and returns the shell. The pointer refers to a component on the root node, so it
// is good only for as long as that node lives.
GameScene* BuildGameSceneLayout() {
  // With no parent, the position is absolute: a centre at {960, 540} makes the root cover 0 to
  // 1920 by 0 to 1080. Children count from that centre.
  engine::Node* root = Rect("GameScene", nullptr, {960, 540}, {1920, 1080});
  root->AddComponent<engine::ui::Canvas>();
  // Sizes and positions throughout the layout are in units of a 1920 by 1080 screen; the scaler
  // fits them to the real one.
  auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
  scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // Added before the layers because BuildMenu needs it for its buttons; its references are filled
  // in as the layers follow.
  auto* shell = root->AddComponent<GameScene>();
  BuildServices(root);

  engine::Node* cameraNode = engine::Node::Create("ProvisionalCamera", root);
  auto* camera = cameraNode->AddComponent<engine::ui::Camera>();
  camera->SetEnabled(false);
  shell->ProvisionalCamera = camera;

  // What covers what is set by these orders: spacer 5, screen 10, login window 50, dialogs 100,
  // loading 200, busy overlay 250, error boxes 300, tap effects 400. A new layer has to be given a
  // number between the right two.
  shell->Spacer = BuildSpacer(Layer("SpacerLayer", root, 5));
  engine::Node* screen = Layer("Screen", root, 10);
  BuildMenu(screen, shell);
  BuildCommand(screen);
  shell->LoginInformation = BuildLoginInformation(Layer("InformationLayer", root, 50));

  shell->DialogBoxs = Layer("DialogBoxs", root, 100);
  shell->Loading = BuildLoading(Layer("LoadingLayer", root, 200));
  // At 250 the overlay takes taps from ordinary dialogs and the loading screen, but not from the
  // error boxes at 300. The target inside the layer is what gets switched, so the layer itself can
  // stay active.
  engine::Node* overlay = Target("SimpleLoading", Layer("SimpleLoadingLayer", root, 250), {0, 0}, {1920, 1080});
  overlay->AddComponent<simple_loading::SimpleLoading>();
  overlay->SetActive(false);
  shell->SimpleLoading = overlay;
  // Above the loading screen, so that an error during a change can be answered.
  shell->ErrorDialogBoxs = Layer("ErrorDialogBoxs", root, 300);

  engine::Node* tapLayer = Layer("TapEffectLayer", root, 400);
  shell->TapEffector = BuildTapEffector(tapLayer);

  engine::Node* templates = engine::Node::Create("Templates", root);
  // Switched off before the templates are built, so they are never active in the tree. They serve
  // as patterns for boxes that are placed under the dialog layers.
  templates->SetActive(false);
  shell->MessageBoxPrefab = BuildDialogBoxTemplate(templates, false);
  shell->DialogBoxPrefab = BuildDialogBoxTemplate(templates, true);

  // Stands beside the root, not under it. Its late turn in the frame comes from its execution
  // order of 9999, not from where or when it is created here.
  engine::Node::Create("GameSceneEndOfFrame")->AddComponent<GameSceneEndOfFrame>();
  return shell;
}

// Can be called again without harm: if the name is already among the build scenes it returns and
// leaves that entry as it is.
void RegisterGameScene() {
  const auto& names = engine::SceneManager::BuildSceneNames();
  const std::string name(core::GameManager::kGameSceneName);
  if (std::find(names.begin(), names.end(), name) != names.end()) return;
  // The scene argument goes unused, since the layout creates its root without a parent, and the
  // returned shell pointer is dropped.
  engine::SceneManager::RegisterScene(name, [](engine::Scene&) { BuildGameSceneLayout(); });
}

}  // namespace kavro::scenes::game
