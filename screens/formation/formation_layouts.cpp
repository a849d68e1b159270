/*
 * Builds the node trees of the formation screens: the two unit boxes, the deck formation, the
 * support pick and the two unit details. Each builder registers the scene's reflection, makes a
 * root with the scene component, hangs panels, lists and dialogs below it, stores the ones the
 * scene needs in the component's fields and activates the root last. Most values are not set here
 * but named by binding paths such as "{*.Level}" or "Scene.OrderBy", so these strings must match
 * the fields of the scenes and records. RegisterFormationScenes ties every builder to its scene
 * name.
 */
#include "screens/formation/formation_layouts.h"

#include <algorithm>
#include <map>

#include "api/data_manager.h"
#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/sortable_repeater.h"
#include "binding/text_binders.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "screens/formation/box_scenes.h"
#include "screens/formation/deck_slider.h"
#include "screens/formation/detail_scenes.h"
#include "screens/formation/formation_scene.h"
#include "screens/formation/formation_support_scene.h"
#include "screens/formation/unit_card.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::formation {

namespace {

using engine::Node;
using formation::FormationScene;

// What the buttons of these screens say, by button name.
const char* ButtonLabel(const std::string& name) {
  static const std::map<std::string, const char*> labels = {
      {"Accept", "変更"},          {"AdmiralBox", "アドミラル選択"},   {"AdmiralDetail", "アドミラル詳細"},
      {"Apply", "決定"},           {"Back", "戻る"},                   {"BattlearkBox", "バトルアーク選択"},
      {"BattlearkDetail", "バトルアーク詳細"}, {"Close", "閉じる"},   {"Confirm", "決定"},
      {"Decide", "決定"},          {"Decision", "決定"},               {"Detail", "詳細"},
      {"Favorite", "お気に入り"},  {"Filter", "絞り込み"},             {"FlagShip", "旗艦"},
      {"Leader", "リーダーバッジ"}, {"Lock", "ロック"},                {"Ok", "決定"},
      {"Recommend", "おすすめ編成"}, {"Remove", "外す"},              {"Shipyard", "造船所"},
      {"SupportChange", "サポート変更"}};
  // A name with no entry gives null, and ButtonNode then adds no text; such a button gets its
  // label from its builder.
  auto it = labels.find(name);
  return it == labels.end() ? nullptr : it->second;
}

// A button of the screens: 200 x 90 at `position`, calling `method` on `target`, with its label.
template <class T, class M, class... V>
Node* ButtonNode(const std::string& name, Node* parent, engine::Vector2 position, T* target, M method, V... argument) {
  // The name is both the node's name and the key of its label, so renaming a button changes its
  // path in the tree and can cost it its text.
  Node* button = layout::Button(name, parent, position, {200, 90}, target, method, std::move(argument)...);
  if (const char* label = ButtonLabel(name)) layout::BoundText("Label", button, {0, 0}, {200, 90}, label, 24);
  return button;
}
using DialogBox = controls::dialogbox::DialogBox;

// The slot status window: a panel beside the cards, which stay tappable while it is open (a tap
// on another card swaps its content, on its own card closes it); its buttons in a column on the
// right, clear of the cards.
DialogBox* StatusPanel(FormationScene* s, Node* parent) {
  DialogBox* dialog = layout::DialogFrame("StatusWindow", parent,
                                          {.window = {240, 700},
                                           .windowAt = {750, 35},
                                           .backdrop = false,
                                           .close = false,
                                           .title = std::nullopt,
                                           .description = "コスト {DeckCost}",
                                           .descriptionAt = {0, 365},
                                           .descriptionSize = {360, 36},
                                           .descriptionFont = 24,
                                           .buttonsAt = {0, 0},
                                           .spacing = 10,
                                           .column = true});
  Node* root = dialog->GetNode();
  root->AddComponent<engine::media::Animator>()->AddState(0, {"Idle", 0.1f});
  // The editing unit above the buttons, and the cost the deck would have with it.
  for (auto [side, y] : {std::pair{"Admiral", 480.0f}, std::pair{"Battleark", 440.0f}}) {
    // For the admiral this gives "{SelectedUnit.Admiral.Master.Name}
    // Lv.{SelectedUnit.Admiral.Level}", shown while SelectedUnit.HasAdmiral is true.
    const std::string record = std::string("SelectedUnit.") + side;
    layout::ShownWhen(layout::BoundText(side, root, {750, y}, {360, 36},
                                        "{" + record + ".Master.Name} Lv.{" + record + ".Level}", 24)
                          ->GetNode(),
                      std::string("SelectedUnit.Has") + side);
    // Stands in the same place under the opposite condition, so each side shows either its unit or
    // the note that none is set, never both.
    layout::ShownWhen(layout::BoundText(std::string("No") + side, root, {750, y}, {360, 36},
                                        std::string(side) == "Admiral" ? "アドミラル未設定" : "バトルアーク未設定", 24)
                          ->GetNode(),
                      std::string("SelectedUnit.Has") + side, true);
  }
  // The cost and the buttons below the unit.
  dialog->Description->GetNode()->SetAsLastSibling();
  Node* buttons = layout::ButtonRow(dialog);
  // Moved behind the description, which gives the sibling order unit texts, cost, buttons.
  buttons->SetAsLastSibling();
  // The positions are all zero because the dialog's column places the buttons; their order here is
  // their order on the screen.
  ButtonNode("Decide", buttons, {0, 0}, s, &FormationScene::DecideStatusWindow);
  ButtonNode("FlagShip", buttons, {0, 0}, s, &FormationScene::SetFlagShip);
  ButtonNode("Remove", buttons, {0, 0}, s, &FormationScene::UnitRemove);
  // The text goes to the box as its "SceneName"; the box to open is fixed by the method.
  ButtonNode("AdmiralBox", buttons, {0, 0}, s, &FormationScene::AdmiralBoxButton, std::string("アドミラル選択"));
  ButtonNode("BattlearkBox", buttons, {0, 0}, s, &FormationScene::BattlearkBoxButton, std::string("バトルアーク選択"));
  ButtonNode("AdmiralDetail", buttons, {0, 0}, s, &FormationScene::SelectedUnitAdmiralDetail);
  ButtonNode("BattlearkDetail", buttons, {0, 0}, s, &FormationScene::SelectedUnitBattlearkDetail);
  return dialog;
}

// 0 while there is no user data, which BuildSlider raises to one.
int HeldDecks() {
  auto user = api::DataManager::User();
  return user && user->Decks() ? static_cast<int>(user->Decks()->Items().size()) : 0;
}

// The deck number picker: a scroll view whose column holds the deck numbers three times over. The
// sizes here depend on each other: the number height 141, the repeat count 3, the content height
// and the padding have to change together.
void BuildSlider(FormationScene* s, Node* root) {
  constexpr float kViewport = 300;
  // At least one deck, or the content would be 300 - 141 = 159 high and shorter than its viewport.
  // With two decks there are six numbers, and the content is 300 + 141 * 5 = 1005 high. It can
  // then scroll 705, five steps of 141 from the first number to the last.
  const int decks = std::max(1, HeldDecks());
  Node* view = layout::Rect("DeckSlider", root, {-800, 300}, {200, kViewport});
  auto* slider = view->AddComponent<formation::decknumber::DeckSlider>();
  slider->movementType = engine::ui::ScrollRect::MovementType::Clamped;
  slider->inertia = false;
  Node* viewport = layout::Rect("Viewport", view, {0, 0}, {200, kViewport});
  viewport->AddComponent<engine::ui::RectMask2D>();
  // The content hangs from the viewport's top, the numbers stacked from there 141 apart.
  Node* content = layout::Rect("Content", viewport, {0, 0}, {200, kViewport + 141.0f * static_cast<float>(3 * decks - 1)});
  engine::RectTransform* contentRect = content->GetRectTransform();
  // Anchors and pivot at the top centre make position 0 mean that both tops meet, whatever the
  // content's height. They are set before the position, whose meaning depends on them.
  contentRect->SetAnchorMin({0.5f, 1});
  contentRect->SetAnchorMax({0.5f, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetAnchoredPosition({0, 0});
  slider->viewport = viewport->GetRectTransform();
  slider->content = contentRect;
  auto* column = content->AddComponent<engine::ui::VerticalLayoutGroup>();
  // 150 - 70.5 = 79.5, half the viewport less half a number. With two decks, six numbers of 141
  // and 79.5 at either end make up the 1005 of the content.
  column->padding = {0, 0, 0, kViewport / 2 - 70.5f};
  Node* number = layout::Target("DeckNumber", content, {0, 0}, {200, 141});
  // Only the template for the repeater's copies, so it stays hidden itself.
  number->SetActive(false);
  layout::BoundText("Number", number, {0, 0}, {200, 141}, "{*.DeckNo}", 48);
  auto* item = number->AddComponent<core::repeater::RepeatItem>();
  number->AddComponent<formation::decknumber::DeckNumber>();
  auto* repeater = layout::Repeat(content, "Decks", item);
  // Must equal the 3 in the content's height above.
  repeater->Repeat = 3;
  slider->Repeater = repeater;
  s->DeckSlider = slider;
  // The deck number field below the picker; a tap puts its caret in place.
  Node* field = layout::Target("DeckNumberField", root, {-850, 100}, {160, 80});
  field->AddComponent<engine::ui::InputField>();
  auto* caret = field->AddComponent<formation::decknumber::CaretPosition>();
  caret->PosX = -70;
  caret->PosY = 0;
  layout::Rect("DeckNumberField Input Caret", field, {0, 0}, {4, 60});
}

// The card slots: two columns of three, front row (positions 0 to 2) first, each slot a corner
// of the range a dragged card is held to, so that a card dropped on its neighbour covers it.
constexpr engine::Vector2 kCardSize{400, 300};
// The row is the position modulo 3, the column whether it is below 3. Position 4 lands at (480,
// -367.5). With cards of 400 x 300 the steps of 410 and 302.5 leave gaps of 10 and 2.5.
engine::Vector2 CardSlot(int position) {
  return {position < 3 ? 70.0f : 480.0f, -65.0f - 302.5f * static_cast<float>(position % 3)};
}

// The panel colour behind a card.
constexpr engine::Color kCardColor{0.12f, 0.16f, 0.24f, 1};

// What a card shows of its slot's unit: the admiral's and the battleark's pictures, names and
// levels; an empty slot, the support slot and the flagship are marked.
void CardFace(Node* face) {
  // "*" is the unit of the card the face belongs to: BuildCards gives each card an alias for
  // "Deck.Units" at its own index.
  layout::BoundPicture("AdmiralPicture", face, {0, 40}, {200, 200}, "{*.AdmiralImageId}");
  layout::BoundPicture("BattlearkPicture", face, {60, -40}, {80, 80}, "{*.BattlearkImageId}");
  // Each line is tied to its half's own flag, so a unit with only an admiral shows no stray " Lv."
  // for the battleark.
  for (auto [side, y] : {std::pair{"Admiral", -90.0f}, std::pair{"Battleark", -125.0f}}) {
    const std::string record = std::string("*.") + side;
    layout::ShownWhen(
        layout::BoundText(side, face, {0, y}, {200, 32}, "{" + record + ".Master.Name} Lv.{" + record + ".Level}", 20)
            ->GetNode(),
        std::string("*.Has") + side);
  }
  layout::ShownWhen(layout::BoundText("Empty", face, {0, 0}, {200, 40}, "未編成")->GetNode(), "*.IsNormalUnitEmpty");
  layout::ShownWhen(layout::BoundText("Support", face, {0, 120}, {200, 36}, "サポート", 24)->GetNode(), "*.IsSupport");
  layout::ShownWhen(layout::BoundText("FlagShip", face, {0, 120}, {200, 36}, "旗艦", 24)->GetNode(), "*.IsFlagShip");
}

// The six cards, the six unit views and the two stats lines. One number, the position from 0 to 5,
// runs through all of it: it is the alias index into the deck, the id the selector knows the card
// by and the card's place in UnitCards.
void BuildCards(FormationScene* s, Node* root) {
  Node* cards = layout::Rect("Cards", root, {-300, 330}, {1500, 400});
  s->DragDrop = cards->AddComponent<controls::dragdrop::DragDrop>();
  s->UnitCardSelector = cards->AddComponent<core::selector::Selector>();
  for (int i = 0; i < 6; ++i) {
    Node* card = layout::Target("Card" + std::to_string(i), cards, CardSlot(i), kCardSize);
    auto* alias = card->AddComponent<core::binding::AliasGroup>();
    alias->Alias = "Deck.Units";
    alias->Index = i;
    auto* unitCard = card->AddComponent<formation::unitcard::UnitCard>();
    card->GetComponent<engine::ui::Image>()->color = kCardColor;
    // The face covers the left half of the card, x from -200 to 0, and the buttons the right half,
    // so a press on a button does not fall on the face.
    Node* face = layout::Target("Face", card, {-100, 0}, {200, 300});
    CardFace(face);
    auto* item = face->AddComponent<formation::unitcard::UnitCardItem>();
    // ReadHandOff puts a position into UnitCardSelector's selected ids, so the id must be the
    // position and nothing else.
    item->Id = std::to_string(i);
    item->SelectedObject = Node::Create("Selected", face);
    item->SelectedObject->SetActive(false);
    // The card needs its item, and the item sits on the face rather than on the card.
    unitCard->UnitCardItem = item;
    ButtonNode("Detail", card, {100, 60}, unitCard, &formation::unitcard::UnitCard::UnitDetail);
    // The support change stands on the card whose slot the deck gave the support.
    layout::ShownWhen(ButtonNode("SupportChange", card, {100, -60}, unitCard, &formation::unitcard::UnitCard::SupportChange),
                      "*.IsSupport");
    s->UnitCards.emplace_back(unitCard);
  }
  // The unit views, one per position.
  Node* views = layout::Rect("UnitViews", root, {0, -250}, {1500, 200});
  // The views run from x -625 to 625 in steps of 250. Each is 200 wide, which leaves 50 between
  // them. They are added in position order, so a view's place in UnitControllers is its position.
  for (int p = 0; p < 6; ++p) {
    Node* view = layout::Rect("Unit" + std::to_string(p), views, {-625.0f + 250 * p, 0}, {200, 200});
    s->UnitControllers.emplace_back(view->AddComponent<battle::unit::UnitController>());
  }
  // `line` points at the scene's own field, so each pass fills the field that goes with its
  // corner. Both lines start hidden.
  for (auto [name, corner, line] :
       {std::tuple{"LineTop", formation::UnitStatsLine::Corner::TopRight, &s->UnitStatsLineTop},
        std::tuple{"LineBottom", formation::UnitStatsLine::Corner::BottomRight, &s->UnitStatsLineBottom}}) {
    Node* node = layout::Rect(name, cards, {600, 0}, {4, 100});
    auto* component = node->AddComponent<formation::UnitStatsLine>();
    component->FollowCorner = corner;
    node->SetActive(false);
    *line = component;
  }
}

void BuildWindows(FormationScene* s, Node* root) {
  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  s->StatusWindow = StatusPanel(s, root);
  // {DeckCost} is bound, so the text shows the cost at hand and not the one at build time.
  s->CostLack = layout::DialogFrame("CostLack", root, layout::DialogParts::Formation(1, "編成コストが上限を超えています\n{DeckCost}"));
  s->Congeniality = layout::DialogFrame("Congeniality", root, layout::DialogParts::Formation(1, "相性"));
  DialogBox* recommend = layout::DialogFrame(
      "RecommendDialog", root, layout::DialogParts::Formation(0, "おすすめ編成の基準を選んでください"));
  Node* criteria = layout::Rect("Criteria", recommend->GetNode(), {0, 0}, {1200, 200});
  // The selector belongs to the node above the criteria; the items below it carry the ids 0 to 5.
  s->StatusSelector = criteria->AddComponent<core::selector::Selector>();
  // By id: combat power, hit points, short, middle and long range attack, reaction.
  const char* labels[] = {"総合力", "HP", "近距離攻撃", "中距離攻撃", "遠距離攻撃", "REP"};
  // The id is the index into `labels`, so the labels cannot be reordered without changing what a
  // chosen id stands for. The targets are 180 wide and 200 apart, from -500 to 500.
  for (int id = 0; id < 6; ++id) {
    Node* target = layout::Target("Criterion" + std::to_string(id), criteria, {-500.0f + 200 * id, 0}, {180, 90});
    auto* item = target->AddComponent<core::selector::SelectItem>();
    item->Id = std::to_string(id);
    item->SelectedObject = layout::BoundText("Selected", target, {0, 60}, {180, 30}, "選択中", 20)->GetNode();
    item->SelectedObject->SetActive(false);
    layout::BoundText("Label", target, {0, 0}, {180, 90}, labels[id], 24);
  }
  ButtonNode("Confirm", recommend->GetNode(), {0, -300}, s, &FormationScene::RecommendOrganizationSelect);
  s->RecommendDialog = recommend;
  // Opens the dialog directly, without going through the scene; only its Confirm button calls the
  // scene.
  ButtonNode("Recommend", root, {500, -450}, recommend, &DialogBox::Open);
  ButtonNode("Ok", root, {800, -450}, s, &FormationScene::Ok);
  s->Dialogs = dialogs;
}


// A list's sort buttons: the next of `Keys` sort keys, and the other direction, written to the
// screen's fields.
class SortControl : public engine::CloneableComponent<SortControl> {
 public:
  // Must be at least 1, since NextKey divides by it. The builders set 5 for admirals, 10 for
  // battlearks and 3 for the support pick.
  int32_t Keys = 5;
  // Goes round: with 5 keys, 3 becomes 4 and 4 becomes 0. It reads and writes through the binding
  // path, so the control needs no knowledge of the screen it stands on, only that the screen has
  // these fields.
  void NextKey() {
    using core::binding::DataBinding;
    const int64_t key = DataBinding::GetValue<int64_t>("Scene.OrderBy");
    DataBinding::SetValue("Scene.OrderBy", engine::reflect::Value(int64_t{(key + 1) % Keys}));
  }
  void FlipDirection() {
    using core::binding::DataBinding;
    // 0 turns into 1, and any other value into 0.
    const int64_t direction = DataBinding::GetValue<int64_t>("Scene.OrderDirection");
    DataBinding::SetValue("Scene.OrderDirection", engine::reflect::Value(int64_t{direction == 0 ? 1 : 0}));
  }
};

// A toggle of the box's mode switch: a changed choice tells the box.
class BoxModeItem : public engine::CloneableComponent<BoxModeItem, core::selector::SelectItem> {
 public:
  void OnTap() override {
    // Asks for the common base type, so the same toggle works in the admiral box and in the
    // battleark box.
    if (auto* box = GetComponentInParent<box::UnitBoxScene>(true)) box->ModeChange();
  }
};

// The box's list, card template, mode and filter toggles, filter dialog and confirm button.
// `tags` are the record's reason flags with their labels; `sortKeys` the number of sort keys.
template <class Card>
void BuildBox(box::UnitBoxScene* s, Node* root, const char* target, const std::vector<int>& filterBits,
              const std::vector<std::pair<std::string, std::string>>& tags, int32_t sortKeys) {
  // `Card` is the item type of the box, AdmiralItem or BattlearkItem, and needs the fields Id,
  // DisabledObject and SelectedObject. `target` is the binding path of the list of records.
  Node* list = layout::Rect("List", root, {-150, -60}, {1400, 820});
  auto* scroll = list->AddComponent<engine::ui::ScrollRect>();
  scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  Node* viewPort = layout::Rect("ViewPort", list, {0, 0}, {1400, 820});
  viewPort->AddComponent<engine::ui::RectMask2D>();
  Node* content = layout::Rect("Content", viewPort, {0, 0}, {1400, 820});
  scroll->viewport = viewPort->GetRectTransform();
  scroll->content = content->GetRectTransform();
  s->ViewPort = viewPort->GetRectTransform();
  s->Selector = content->AddComponent<core::selector::Selector>();

  Node* card = layout::Target("Card", root, {0, 0}, {130, 170});
  // The hidden template the repeater copies for every record.
  card->SetActive(false);
  auto* item = card->AddComponent<core::repeater::RepeatItem>();
  auto* face = card->AddComponent<Card>();
  // A path and not an id: each copy takes the id of its own record. The mode and filter toggles
  // further down carry fixed numbers instead.
  face->Id = "*.Id";
  face->DisabledObject = Node::Create("Disabled", card);
  // The disabled and selected marks start hidden.
  face->DisabledObject->SetActive(false);
  face->SelectedObject = Node::Create("Selected", card);
  face->SelectedObject->SetActive(false);
  // The unit: its picture, name and level.
  layout::BoundPicture("Picture", card, {0, 20}, {120, 120}, "{*.Master.ImageId}UI/Icon");
  layout::BoundText("Name", card, {0, -55}, {130, 26}, "{*.Master.Name}", 18);
  layout::BoundText("Level", card, {0, -78}, {130, 22}, "Lv.{*.Level}", 16);
  // The lock mark and the reason marks, each shown by its flag of the record.
  std::vector<std::pair<std::string, std::string>> marks = {{"Locked", "ロック中"}};
  // The tags go behind "Locked" because the loop gives index 0 the upper place and all others the
  // lower one. The first string of a tag names both the node and the flag it is shown by,
  // "*.HasFormationAnnotation" for instance, so it must be the record's own field name.
  marks.insert(marks.end(), tags.begin(), tags.end());
  for (size_t i = 0; i < marks.size(); ++i) {
    const auto& [mark, label] = marks[i];
    // The lock mark at the top, a reason below it: a card shows at most one reason.
    layout::ShownWhen(layout::BoundText(mark, card, {0, i == 0 ? 70.0f : 45.0f}, {130, 24}, label, 16)->GetNode(), "*." + mark);
  }

  auto* repeater = list->AddComponent<core::repeater::SortableScrollRepeater>();
  repeater->Target = target;
  repeater->ElementTemplate = item;
  // The same size as the card template. With the spacing of 10, ten cards take 10 * 130 + 9 * 10 =
  // 1390 of the list's 1400.
  repeater->CellSize = {130, 170};
  repeater->Spacing = {10, 10};
  // From here on the fields take paths into the scene, not values. SortControl and the filter
  // dialog write to the same paths, which is how a press on them reaches this list without a
  // direct link.
  repeater->OrderBy = "Scene.OrderBy";
  repeater->OrderDirection = "Scene.OrderDirection";
  repeater->FilterBy = "Scene.FilterBy";
  repeater->BaseId = "Scene.BaseId";
  repeater->AheadIds = "Scene.AheadIds";
  repeater->BehindIds = "Scene.BehindIds";
  repeater->ExpFirst = "Scene.ExpFirst";
  s->SortableRepeater = repeater;

  Node* modes = layout::Rect("ModeSelect", root, {800, 400}, {300, 100});
  s->ModeSelector = modes->AddComponent<core::selector::Selector>();
  const char* modeNames[] = {"Select", "Lock"};
  // Id 0 is choosing units and id 1 is locking them.
  for (int id = 0; id < 2; ++id) {
    Node* toggle = layout::Target(modeNames[id], modes, {-70.0f + 140 * id, 0}, {120, 80});
    auto* mode = toggle->AddComponent<BoxModeItem>();
    mode->Id = std::to_string(id);
    layout::BoundText("Label", toggle, {0, 0}, {120, 80}, id == 0 ? "選択" : "ロック", 24);
  }
  // The box opens in the choosing mode.
  s->ModeSelector->SelectedIds = {0};

  DialogBox* filter = layout::DialogFrame("FilterDialog", root, layout::DialogParts::Formation(0, "絞り込み"));
  Node* toggles = layout::Rect("Filters", filter->GetNode(), {0, 0}, {1200, 400});
  s->FilterSelector = toggles->AddComponent<core::selector::Selector>();
  s->FilterSelector->Count = static_cast<int32_t>(filterBits.size());
  s->FilterSelector->IsDeselect = true;
  // The toggles stand eight to a row. Index 9 is the second of the second row, at x -540 + 150 =
  // -390 and y 100 - 150 = -50.
  for (size_t i = 0; i < filterBits.size(); ++i) {
    // The id is the filter bit itself in decimal, not its index: 0x100 gives the id "256" and the
    // node "Filter256".
    const std::string bit = std::to_string(filterBits[i]);
    auto* toggle = layout::Target("Filter" + bit, toggles, {-540.0f + 150 * static_cast<float>(i % 8), 100.0f - 150 * (i / 8)},
                                  {130, 90})
                       ->AddComponent<core::selector::SelectItem>();
    toggle->Id = bit;
  }
  // Names the field the filter is written to; it must be the one the repeater has as FilterBy.
  ButtonNode("Apply", filter->GetNode(), {0, -300}, s, &box::UnitBoxScene::Filter, std::string("Scene.FilterBy"));
  s->FilterDialog = filter;
  ButtonNode("Filter", root, {800, 250}, filter, &DialogBox::Open);
  auto* order = root->AddComponent<SortControl>();
  order->Keys = sortKeys;
  // ButtonLabel has no entry for "Order" or "Direction", so the two labels are added by hand.
  layout::BoundText("Label", ButtonNode("Order", root, {800, 100}, order, &SortControl::NextKey), {0, 0}, {200, 90}, "並び替え");
  layout::BoundText("Label", ButtonNode("Direction", root, {800, -50}, order, &SortControl::FlipDirection), {0, 0}, {200, 90},
                    "昇順/降順");
  s->SelectObject = ButtonNode("Confirm", root, {800, -400}, s, &box::UnitBoxScene::BackScene);
  // The confirm button starts hidden; the scene has it as SelectObject to show it when needed.
  s->SelectObject->SetActive(false);
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
}

}  // namespace

engine::Node* BuildAdmiralBox() {
  using box::AdmiralBoxScene;
  // The bindings below address the scene's fields by name, so the names are registered before any
  // node is made.
  AdmiralBoxScene::RegisterReflection();
  Node* root = layout::ScreenRoot(AdmiralBoxScene::kSceneName);
  auto* s = root->AddComponent<AdmiralBoxScene>();
  // Eleven filter bits, which fill one row of toggles and three places of the next. The last
  // argument makes the sort button go round five keys.
  BuildBox<box::AdmiralItem>(s, root, "Scene.Admirals", {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x100, 0x200, 0x400, 0x1000, 0x2000},
                             {{"HasBaseSelectAnnotation", "ベース選択中"},
                              {"HasLastEvolutionAnnotation", "最終進化済"},
                              {"HasLevelMaxAnnotation", "レベル上限"},
                              {"HasSkillLevelMaxAnnotation", "スキルレベル上限"},
                              {"HasBadgeLevelMaxAnnotation", "バッジレベル上限"},
                              {"HasArmamentAnnotation", "武装不可"},
                              {"HasAwakenAnnotation", "覚醒不可"},
                              {"HasSupportFormationAnnotation", "サポート設定中"},
                              {"HasFormationAnnotation", "編成中"},
                              {"HasFavoriteAnnotation", "お気に入り"},
                              {"HasSteerableUnavailableAnnotation", "操舵不可"}},
                             5);
  // The power-up preview: what the selected materials give the base.
  Node* preview = layout::Rect("Preview", root, {800, -225}, {300, 80});
  // Shown for power-up only; one condition on the parent covers both lines.
  layout::ShownWhen(preview, "Scene.IsPowerUp");
  layout::BoundText("Experience", preview, {0, 20}, {300, 36}, "経験値 +{Scene.GetExperiment}", 24);
  layout::BoundText("Luck", preview, {0, -20}, {300, 36}, "運 {Scene.GetLuk}", 24);
  // The place in the question is bound, so one dialog serves whichever favourite is being
  // replaced. Its Accept button is the only way here to FavoriteAdmiralSetting.
  DialogBox* confirmation =
      layout::DialogFrame("FavoriteConfirmation", root,
                          layout::DialogParts::Formation(0, "{Scene.FavoritePlace}で設定したお気に入りを変更しますか？"));
  ButtonNode("Accept", confirmation->GetNode(), {0, -300}, s, &AdmiralBoxScene::FavoriteAdmiralSetting);
  s->FavoriteConfirmation = confirmation;
  // Comes last, when the list, selectors and dialogs are all in the scene's fields.
  root->SetActive(true);
  return root;
}

engine::Node* BuildBattlearkBox() {
  using box::BattlearkBoxScene;
  BattlearkBoxScene::RegisterReflection();
  Node* root = layout::ScreenRoot(BattlearkBoxScene::kSceneName);
  auto* s = root->AddComponent<BattlearkBoxScene>();
  // The path is singular, unlike "Scene.Admirals", but it too names the whole list. There are
  // twelve filter bits here, one more than for admirals, and ten sort keys.
  BuildBox<box::BattlearkItem>(s, root, "Scene.Battleark",
                               {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x100, 0x200, 0x400, 0x1000, 0x2000, 0x4000},
                               {{"HasBaseSelectAnnotation", "ベース選択中"},
                                {"HasLastEvolutionAnnotation", "最終進化済"},
                                {"HasLvMaxAnnotation", "レベル上限"},
                                {"HasSupportFormationAnnotation", "サポート設定中"},
                                {"HasFormationAnnotation", "編成中"},
                                {"HasSteerableUnavailableAnnotation", "操舵不可"}},
                               10);
  // The build-up preview: the experience the selected materials give the base.
  Node* preview = layout::Rect("Preview", root, {800, -225}, {300, 40});
  // The battleark box has its own condition, IsBuildUp, where the admiral box uses IsPowerUp.
  layout::ShownWhen(preview, "Scene.IsBuildUp");
  layout::BoundText("Experience", preview, {0, 0}, {300, 36}, "経験値 +{Scene.GetExperiment}", 24);
  root->SetActive(true);
  return root;
}

engine::Node* BuildFormation() {
  FormationScene::RegisterReflection();
  FormationScene::InstallShellSeam();
  Node* root = layout::ScreenRoot(FormationScene::kSceneName);
  auto* s = root->AddComponent<FormationScene>();
  // The three calls also fix the order of the root's children: the windows come after the slider
  // and the cards.
  BuildSlider(s, root);
  BuildCards(s, root);
  BuildWindows(s, root);
  root->SetActive(true);
  return root;
}

namespace {

// The support pick's panels: the detail panel shown by "Support" and "ShowDetail" and hidden
// by "Back" and "Move" (layer 0), and the list of the tab a trigger names (layer 1).
void SupportAnimator(engine::media::Animator* animator, Node* detail, const std::vector<Node*>& lists) {
  using Mode = engine::media::Animator::Condition::Mode;
  // The state callbacks outlive this function, so they hold a checked reference instead of the raw
  // pointer and do nothing once the panel is gone.
  engine::Ref<Node> panel(detail);
  animator->AddState(0, {"Closed", 0.1f, true, {}, [panel](float) {
                           if (panel) panel->SetActive(false);
                         }});
  animator->AddState(0, {"Open", 0.1f, true, {}, [panel](float) {
                           if (panel) panel->SetActive(true);
                         }});
  // Each trigger is taken from every state, its own included, so that none is left set to act later.
  for (const char* from : {"Closed", "Open"}) {
    // With the line below this makes eight transitions, two starting states times four triggers.
    // "ShowDetail" while the panel is open enters "Open" again and is used up by that.
    for (const char* trigger : {"Support", "ShowDetail"}) animator->AddTransition(0, {from, "Open", {{Mode::If, trigger}}});
    for (const char* trigger : {"Back", "Move"}) animator->AddTransition(0, {from, "Closed", {{Mode::If, trigger}}});
  }
  const char* tabs[] = {"All", "FactionAll", "FactionElect", "FactionEnd"};
  std::vector<engine::Ref<Node>> shown(lists.begin(), lists.end());
  // The state at `i` belongs to the list at `i`, so the lists must come in the order of `tabs`,
  // and there can be no more than four.
  for (size_t i = 0; i < shown.size(); ++i) {
    // Entering a tab's state shows its list and hides the others in one go, so two lists cannot
    // stay visible together. The references are copied into each callback because the vector ends
    // with this function.
    animator->AddState(1, {tabs[i], 0.1f, true, {}, [shown, i](float) {
                             for (size_t j = 0; j < shown.size(); ++j)
                               if (shown[j]) shown[j]->SetActive(j == i);
                           }});
  }
  for (size_t from = 0; from < shown.size(); ++from)
    for (size_t to = 0; to < shown.size(); ++to) animator->AddTransition(1, {tabs[from], tabs[to], {{Mode::If, tabs[to]}}});
}

// A tab of the support pick: once it is chosen, the screen's handler of its list.
class SupportTab : public engine::CloneableComponent<SupportTab, core::selector::SelectItem> {
 public:
  void OnTap() override {
    auto* scene = GetComponentInParent<support::FormationSupportScene>(true);
    if (!scene) return;
    using S = support::FormationSupportScene;
    // In the order of the tabs. The tab ids start at 1, so id 1 calls the first handler and id 4
    // the last.
    void (S::*handlers[])() = {&S::AllListScrollTop, &S::FactionAllListScrollTop, &S::FactionElectListScrollTop,
                               &S::FactionEndListScrollTop};
    const int64_t id = GetId();
    // An id outside 1 to 4 has no handler, and indexing with it would leave the array.
    if (id >= 1 && id <= 4) (scene->*handlers[id - 1])();
  }
};

// What a candidate shows: the player's name and level, and the pair it lends.
void SupportLines(Node* parent, const std::string& user, const std::string& unit, engine::Vector2 at) {
  // `user` and `unit` are binding paths, which lets a list entry and the detail panel share these
  // lines: "*.All" gives "{*.All.Admiral.Master.Name}", "SelectedSupport" gives
  // "{SelectedSupport.Admiral.Master.Name}". `at` shifts the whole group within its parent.
  layout::BoundPicture("AdmiralPicture", parent, {at.x - 380, at.y - 5}, {90, 90}, "{" + unit + ".Admiral.Master.ImageId}UI/Icon");
  layout::BoundText("User", parent, {at.x - 100, at.y + 25}, {400, 32}, "{" + user + ".UserName} Lv.{" + user + ".UserLevel}", 24);
  layout::BoundText("Admiral", parent, {at.x - 100, at.y - 5}, {400, 28},
                    "{" + unit + ".Admiral.Master.Name} Lv.{" + unit + ".Admiral.Level}", 20);
  layout::BoundText("Battleark", parent, {at.x - 100, at.y - 32}, {400, 28},
                    "{" + unit + ".Battleark.Master.Name} Lv.{" + unit + ".Battleark.Level}", 20);
}

}  // namespace

engine::Node* BuildFormationSupport() {
  using support::FormationSupportScene;
  FormationSupportScene::RegisterReflection();
  Node* root = layout::ScreenRoot(FormationSupportScene::kSceneName);
  auto* s = root->AddComponent<FormationSupportScene>();
  auto* animator = root->AddComponent<engine::media::Animator>();
  // The scene gets the animator too, since panel and tabs are switched by its triggers.
  s->FormationSupportAnimator = animator;
  Node* tabs = layout::Rect("Tabs", root, {0, 450}, {1200, 100});
  s->ListSelector = tabs->AddComponent<core::selector::Selector>();
  // The names, labels, targets and scroll fields are parallel arrays read with one index.
  // SupportAnimator names its states in the same order, so a new tab or a swap has to be made in
  // all of them and in SupportTab's handlers.
  const char* tabNames[] = {"All", "FactionAll", "FactionElect", "FactionEnd"};
  const char* tabLabels[] = {"すべて", "全人類移民派", "選民移民派", "終末派"};
  const char* targets[] = {"Scene.AllSupports", "Scene.FactionAllSupports", "Scene.FactionElectSupports",
                           "Scene.FactionEndSupports"};
  // Pointers to the scene's fields, so that the loop can fill each with the scroll view it builds.
  engine::Ref<engine::ui::ScrollRect>* lists[] = {&s->AllScrollRect, &s->FactionAllScrollRect, &s->FactionElectScrollRect,
                                                 &s->FactionEndScrollRect};
  std::vector<Node*> listNodes;
  for (int i = 0; i < 4; ++i) {
    Node* tabNode = layout::Target(tabNames[i], tabs, {-450.0f + 300 * i, 0}, {280, 90});
    auto* tab = tabNode->AddComponent<SupportTab>();
    // Ids 1 to 4, as SupportTab expects them.
    tab->Id = std::to_string(i + 1);
    layout::BoundText("Label", tabNode, {0, 0}, {280, 90}, tabLabels[i]);
    Node* list = layout::Rect(std::string(tabNames[i]) + "List", root, {-300, -50}, {1000, 800});
    // Only the first list is visible at the start, which agrees with the id 1 selected after the
    // loop.
    list->SetActive(i == 0);
    listNodes.push_back(list);
    auto* scroll = list->AddComponent<engine::ui::ScrollRect>();
    Node* viewport = layout::Rect("Viewport", list, {0, 0}, {1000, 800});
    viewport->AddComponent<engine::ui::RectMask2D>();
    Node* content = layout::Column("Content", viewport, {0, 0}, {1000, 800}, 10);
    scroll->viewport = viewport->GetRectTransform();
    scroll->content = content->GetRectTransform();
    Node* entry = layout::Target("Entry", content, {0, 0}, {1000, 100});
    // A template again: the repeater fills the column with copies of it.
    entry->SetActive(false);
    auto* item = entry->AddComponent<support::prefab::ListItem>();
    layout::OnClick(entry->AddComponent<engine::ui::Button>(), item, &support::prefab::ListItem::Select);
    SupportLines(entry, "*", "*.All", {0, 0});
    auto* repeater = layout::Repeat<core::repeater::SortableRepeater>(content, targets[i], item);
    // All four lists read the same sort and filter fields, so one press on a sort button applies
    // to every tab and not just to the visible one.
    repeater->OrderBy = "Scene.OrderBy";
    repeater->OrderDirection = "Scene.OrderDirection";
    repeater->FilterBy = "Scene.FilterBy";
    repeater->AheadIds = "Scene.AheadIds";
    s->SortableRepeaters.emplace_back(repeater);
    *lists[i] = scroll;
  }
  s->ListSelector->SelectedIds = {1};
  // The sort: the next of the three keys (level, combat power, last login), and the direction.
  auto* order = root->AddComponent<SortControl>();
  // Overrides the default of 5, so that the button returns to the first key after the third.
  order->Keys = 3;
  layout::BoundText("Label", ButtonNode("Order", root, {800, 380}, order, &SortControl::NextKey), {0, 0}, {200, 90}, "並び替え");
  layout::BoundText("Label", ButtonNode("Direction", root, {800, 280}, order, &SortControl::FlipDirection), {0, 0}, {200, 90},
                    "昇順/降順");
  Node* detail = layout::Rect("Detail", root, {600, 0}, {600, 800});
  // Hidden until the animator's "Open" state shows it.
  detail->SetActive(false);
  // Bound to the chosen candidate, so the panel's content follows the selection and is not
  // rebuilt.
  SupportLines(detail, "SelectedSupportUser", "SelectedSupport", {100, 300});
  ButtonNode("AdmiralDetail", detail, {0, 100}, s, &FormationSupportScene::AdmiralDetailTap);
  ButtonNode("BattlearkDetail", detail, {0, 0}, s, &FormationSupportScene::BattlearkDetailTap);
  ButtonNode("Decision", detail, {0, -300}, s, &FormationSupportScene::SupportDecision);
  // Closes the panel: its state, and the shown candidate forgotten.
  Node* close = ButtonNode("Close", detail, {0, -150}, animator, &engine::media::Animator::SetTrigger, std::string("Back"));
  // A second handler on the same button. ButtonNode already attached the "Back" trigger, which
  // hides the panel; this one tells the scene.
  layout::OnClick(close->GetComponent<engine::ui::Button>(), s, &FormationSupportScene::Back);
  // Needs the panel and all four lists, so it comes after the loop.
  SupportAnimator(animator, detail, listNodes);
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  root->SetActive(true);
  return root;
}

namespace {

// The detail's record at `key`: picture, name, level and its cap, experience to the next
// level, combat power, the stats named in `stats` and the lock state.
void UnitRecord(Node* root, const std::string& key, const std::vector<std::string>& stats) {
  // `key` is the binding path of the record, "Admiral" or "Battleark". Both records must offer the
  // fields named here, since the two detail screens share this function.
  layout::BoundPicture("Picture", root, {-600, 150}, {400, 400}, "{" + key + ".Master.ImageId}UI/Icon");
  layout::BoundText("Name", root, {-600, 420}, {500, 48}, "{" + key + ".Master.Name}", 36);
  layout::BoundText("Level", root, {-600, 370}, {500, 36}, "Lv.{" + key + ".Level}/{" + key + ".MaxLevel}", 28);
  layout::BoundText("NextLevel", root, {-600, -90}, {500, 32}, "次のレベルまで {" + key + ".NextLevelExperiment}", 24);
  layout::BoundText("TotalValue", root, {-600, -130}, {500, 32}, "総合力 {" + key + ".TotalValue}", 24);
  // As high as its lines, 36 each: 288 for the admiral's eight stats, 252 for the battleark's
  // seven.
  Node* status = layout::Column("Status", root, {400, -250}, {800, 36.0f * static_cast<float>(stats.size())}, 0);
  // The stat's name is both the text in front and the last part of the path: "Hp" gives "Hp
  // {Admiral.StatusDisplay.Hp}".
  for (const std::string& stat : stats)
    layout::BoundText(stat, status, {0, 0}, {800, 36}, stat + " {" + key + ".StatusDisplay." + stat + "}", 24);
  // The two lock texts share one place under opposite conditions, so exactly one of them is shown.
  layout::ShownWhen(layout::BoundText("Locked", root, {-600, 330}, {300, 36}, "ロック中", 24)->GetNode(), key + ".Locked");
  layout::ShownWhen(layout::BoundText("Unlocked", root, {-600, 330}, {300, 36}, "ロックなし", 24)->GetNode(), key + ".Locked",
                    true);
}

// What a badge item shows of the passive at `passive`: its picture, its name and `level`.
void BadgeFace(Node* item, const std::string& passive, const std::string& level) {
  // `passive` is the path from the list element to its passive: "*" where the element is the
  // passive itself, "*.Passive" where it is a badge that has one. `level` is a finished text and
  // may be fixed or bound.
  layout::BoundPicture("Picture", item, {-70, 0}, {80, 80}, "{" + passive + ".SkillPassiveType.Address}");
  layout::BoundText("Name", item, {40, 20}, {150, 36}, "{" + passive + ".Name}", 20);
  layout::BoundText("Level", item, {40, -20}, {150, 36}, level, 20);
}

}  // namespace

engine::Node* BuildAdmiralDetail() {
  using detail::AdmiralDetailScene;
  AdmiralDetailScene::RegisterReflection();
  Node* root = layout::ScreenRoot(AdmiralDetailScene::kSceneName);
  auto* s = root->AddComponent<AdmiralDetailScene>();
  // Starts empty and has no binding; the scene reaches it through this field.
  s->profileText = layout::BoundText("Profile", root, {400, 200}, {800, 300}, "");
  UnitRecord(root, "Admiral", {"Hp", "Def", "Avd", "Rep", "Luk", "ShortAtk", "MiddleAtk", "LongAtk"});
  layout::ShownWhen(layout::BoundText("Favorite", root, {-300, 330}, {300, 36}, "お気に入り", 24)->GetNode(),
                    "Admiral.IsFavoriteAdmiral");
  layout::ShownWhen(layout::BoundText("Cv", root, {400, 380}, {800, 36}, "CV：{Admiral.Master.Cv}", 24)->GetNode(),
                    "Scene.IsHasCharacterVoice");
  // The skills: whom they aim at and their levels, and the gauge the first one gains a turn.
  layout::BoundText("Skill1", root, {400, 30}, {800, 36},
                    "{Admiral.Master.Skill1Data.Name}：{Skill1TargetName} Lv.{Admiral.Skill1Level}", 24);
  layout::BoundText("Skill1Charge", root, {400, -10}, {800, 36}, "チャージ {Admiral.Skill1ChargeDisplay}", 24);
  // The whole line is hidden for an admiral without a second skill, so its name and level are
  // never shown blank.
  layout::ShownWhen(layout::BoundText("Skill2", root, {400, -50}, {800, 36},
                                      "{Admiral.Master.Skill2Data.Name}：{Skill2TargetName} Lv.{Admiral.Skill2Level}", 24)
                        ->GetNode(),
                    "Admiral.Skill2Enable");
  // The lock and the favourite act only on the player's own admirals.
  Node* actions = layout::Rect("Actions", root, {0, 0}, layout::kScreen);
  // One condition on the holder hides both buttons. It is as large as the screen, so the buttons
  // keep positions counted from the screen's centre. Leader and Back hang from the root and stay
  // for a support unit as well.
  layout::ShownWhen(actions, "Scene.IsNotSupport");
  ButtonNode("Lock", actions, {600, -400}, s, &AdmiralDetailScene::Lock);
  ButtonNode("Favorite", actions, {850, -400}, s, &AdmiralDetailScene::FavoriteAdmiral);
  ButtonNode("Leader", root, {-600, 60}, s, &AdmiralDetailScene::LeaderOpen);
  // Clear of the header, whose back button stands at the top-left corner over every screen.
  ButtonNode("Back", root, {-850, -450}, s, &AdmiralDetailScene::BackScene);
  // The badge lists: the personal badges of the master row (worn at level 1) and the record's
  // normal badges, each with its picture, name and level.
  struct BadgeList {
    const char* name;
    const char* target;
    const char* passive;  // the passive of an element, from the element
    const char* level;
    // The handler of a tap on an entry, which decides the dialog that opens.
    void (detail::BadgeRepeatItem::*open)();
  };
  const BadgeList lists[] = {
      {"PersonalBadges", "Admiral.Master.PersonalBadgePassives", "*", "Lv.1", &detail::BadgeRepeatItem::PersonalDialogOpen},
      {"NormalBadges", "Admiral.NormalBadge", "*.Passive", "Lv.{*.Level}", &detail::BadgeRepeatItem::NormalDialogOpen}};
  // In the order of `lists`, so that each row's selector lands in the right field.
  engine::Ref<core::selector::Selector>* selectors[] = {&s->PersonalSelector, &s->NormalSelector};
  for (int list = 0; list < 2; ++list) {
    const BadgeList& l = lists[list];
    // The personal badges stand at y -100, the normal ones at y -250.
    Node* content = layout::Row(l.name, root, {-400, -100.0f - 150 * list}, {900, 120}, 10);
    *selectors[list] = content->AddComponent<core::selector::Selector>();
    Node* entry = layout::Target("Badge", content, {0, 0}, {240, 120});
    entry->SetActive(false);
    BadgeFace(entry, l.passive, l.level);
    // The copy's place in the row tells which badge was tapped, so the row must keep the order of
    // its target list.
    auto* item = entry->AddComponent<detail::BadgeRepeatItem>();
    layout::OnClick(entry->AddComponent<engine::ui::Button>(), item, l.open);
    layout::Repeat(content, l.target, item);
  }
  // The awakening's badge, for an admiral that has one.
  Node* special = layout::Rect("SpecialBadge", root, {-250, -400}, {300, 100});
  // The badge's value is put into the picture's address, so the address changes with the admiral
  // shown.
  layout::BoundPicture("Picture", special, {-100, 0}, {80, 80}, "Icon/SpecialBadge/{Admiral.SpecialBadge}");
  layout::BoundText("Name", special, {50, 0}, {200, 36}, "{Admiral.SpecialBadge} Lv.{Admiral.SpecialBadgeLevel}", 20);
  layout::ShownWhen(special, "Scene.IsHasSpecial");
  s->LeaderBadgeDialog = layout::DialogFrame(
      "LeaderBadgeDialog", root,
      layout::DialogParts::Formation(
          0, "{Admiral.Master.LeaderBadgePassive.Name}\n{Admiral.Master.LeaderBadgePassive.Description}"));
  // The badge dialogs name the badge whose item opened them.
  const std::string personal = "Admiral.Master.PersonalBadgePassives.{PersonalSelectId}";
  // One dialog serves every badge, since the path holds a second binding. With PersonalSelectId 1
  // the name is read from Admiral.Master.PersonalBadgePassives.1.Name. The level is fixed text, as
  // in the list.
  s->PersonalBadgeDialog = layout::DialogFrame(
      "PersonalBadgeDialog", root,
      layout::DialogParts::Formation(0, "{" + personal + ".Name} Lv.1\n{" + personal + ".Description}"));
  const std::string normal = "Admiral.NormalBadge.{NormalSelectId}";
  // Works the same way on the record's own badges: NormalSelectId 1 reads
  // Admiral.NormalBadge.1.Passive.Name. The level is that of the badge, so it is read beside the
  // passive and not from it.
  s->NormalBadgeDialog = layout::DialogFrame(
      "NormalBadgeDialog", root,
      layout::DialogParts::Formation(
          0, "{" + normal + ".Passive.Name} Lv.{" + normal + ".Level}\n{" + normal + ".Passive.Description}"));
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  root->SetActive(true);
  return root;
}

engine::Node* BuildBattlearkDetail() {
  using detail::BattlearkDetailScene;
  BattlearkDetailScene::RegisterReflection();
  Node* root = layout::ScreenRoot(BattlearkDetailScene::kSceneName);
  auto* s = root->AddComponent<BattlearkDetailScene>();
  s->profileText = layout::BoundText("Profile", root, {400, 200}, {800, 300}, "");
  // Seven stats: unlike the admiral's list this one has no "Luk".
  UnitRecord(root, "Battleark", {"Hp", "Def", "Avd", "Rep", "ShortAtk", "MiddleAtk", "LongAtk"});
  // The lock is the only button to hide here, so the condition sits on the button itself and needs
  // no holder.
  Node* lock = ButtonNode("Lock", root, {600, -400}, s, &BattlearkDetailScene::Lock);
  // A support unit's battleark is not the player's to lock.
  layout::ShownWhen(lock, "Scene.IsNotSupport");
  ButtonNode("Back", root, {-850, -450}, s, &BattlearkDetailScene::BackScene);
  // The argument is the address MoveScene goes to, so other targets need no method of their own.
  ButtonNode("Shipyard", root, {850, -400}, s, &BattlearkDetailScene::MoveScene, std::string("Shipyard"));
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  root->SetActive(true);
  return root;
}

// Only stores the builders; a tree is built when its scene is loaded. The names are the scenes'
// kSceneName, the ones other screens pass to NextScene, "AdmiralDetail" for example. The root a
// builder returns is not used here.
void RegisterFormationScenes() {
  engine::SceneManager::RegisterScene(box::AdmiralBoxScene::kSceneName, [](engine::Scene&) { BuildAdmiralBox(); });
  engine::SceneManager::RegisterScene(box::BattlearkBoxScene::kSceneName, [](engine::Scene&) { BuildBattlearkBox(); });
  engine::SceneManager::RegisterScene(detail::AdmiralDetailScene::kSceneName, [](engine::Scene&) { BuildAdmiralDetail(); });
  engine::SceneManager::RegisterScene(detail::BattlearkDetailScene::kSceneName,
                                      [](engine::Scene&) { BuildBattlearkDetail(); });
  engine::SceneManager::RegisterScene(formation::FormationScene::kSceneName, [](engine::Scene&) { BuildFormation(); });
  engine::SceneManager::RegisterScene(support::FormationSupportScene::kSceneName,
                                      [](engine::Scene&) { BuildFormationSupport(); });
}

}  // namespace kavro::scenes::formation
