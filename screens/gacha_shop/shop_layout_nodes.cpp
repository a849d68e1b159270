/*
 * Builds the pieces of the shop's layout that its dialogs and menu share: the lookup of a dialog's
 * window, its column of bound texts, the scrolling menu and the menu's entries. GearMenu has to
 * run before MenuEntry, which hangs its nodes under the content the view was given. A click on an
 * entry goes from its button to the entry's Select method.
 */
#include "screens/gacha_shop/shop_layout_nodes.h"

#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "screens/gacha_shop/gear.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::shop::layout {

namespace {

using shop::Gear;

Gear* GearArt(engine::Node* parent) {
  engine::Node* node = scenes::layout::Rect("Gear", parent, {-500, 0}, {800, 800});
  auto* gear = node->AddComponent<Gear>();
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0.1f, true});
  animator->AddState(0, {"GearIn", 1.0f, false});
  gear->Animator = animator;
  // The two arrays run in parallel, 14 each: parts[i] is the field that receives the node called
  // names[i]. A new gear needs a place in both arrays and a higher loop bound.
  engine::Ref<engine::Node>* parts[] = {&gear->Gear1,           &gear->Gear1Shadow,      &gear->Gear2,
                                        &gear->Gear3,           &gear->Gear3Shadow,      &gear->LargeGear1,
                                        &gear->LargeGear1Shadow, &gear->LargeGear2,       &gear->LargeGear2Shadow,
                                        &gear->SmallGear1,      &gear->SmallGear1Shadow, &gear->SmallGear2,
                                        &gear->SmallGear2Shadow, &gear->SmallGear3};
  const char* names[] = {"Gear1",           "Gear1Shadow",      "Gear2",           "Gear3",
                         "Gear3Shadow",     "LargeGear1",       "LargeGear1Shadow", "LargeGear2",
                         "LargeGear2Shadow", "SmallGear1",       "SmallGear1Shadow", "SmallGear2",
                         "SmallGear2Shadow", "SmallGear3"};
  for (int i = 0; i < 14; ++i) *parts[i] = scenes::layout::Rect(names[i], node, {0, 0}, {300, 300});
  return gear;
}

}  // namespace

// Relies on the dialog's frame having a descendant called "Window", under which the dialogs put
// their texts and buttons.
engine::Node* Window(controls::dialogbox::DialogBox* dialog) { return dialog->GetNode()->Find("Window"); }

// Adds one bound text per pair, top to bottom in the order given. Copying an initializer_list does
// not copy its elements, which live only until the caller's statement ends, so the lambda has to
// run within this call and must not be kept.
void Shows(engine::Node* window, std::initializer_list<std::pair<const char*, std::string>> texts) {
  scenes::layout::ColumnRun(window, 180, 20, [window, texts] {
    for (const auto& [name, bound] : texts) scenes::layout::BoundText(name, window, {-250, 0}, {400, 60}, bound);
  });
}


}  // namespace kavro::scenes::shop::layout

namespace kavro::scenes::shop::layout {

shop::GearScrollView* GearMenu(engine::Node* parent, int n) {
  engine::Node* menu = scenes::layout::Rect("Menu", parent, {400, 0}, {800, 663});
  engine::Node* viewport = scenes::layout::Rect("Viewport", menu, {0, 0}, {800, 663});
  viewport->AddComponent<engine::ui::RectMask2D>();
  // The pivot moves from the centre to the top edge, so the position moves up by half the height,
  // 663 / 2 = 331.5, and the viewport stays where it was.
  viewport->GetRectTransform()->SetPivot({0.5f, 1});
  viewport->GetRectTransform()->SetAnchoredPosition({0, 331.5f});
  // The entries stand one pitch apart from the top down.
  engine::Node* content =
      scenes::layout::Column("Content", viewport, {0, 0}, {800, shop::GearScrollView::kItemPitch * static_cast<float>(n)});
  auto* contentRect = content->GetRectTransform();
  // With anchors and pivot at the top centre, position 0 puts the first entry at the viewport's
  // top edge, and scrolling is measured from there whatever the number of entries.
  contentRect->SetAnchorMin({0.5f, 1});
  contentRect->SetAnchorMax({0.5f, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetAnchoredPosition({0, 0});
  auto* view = menu->AddComponent<shop::GearScrollView>();
  view->content = contentRect;
  view->viewport = viewport->GetRectTransform();
  view->horizontal = false;
  view->vertical = true;
  // Without inertia and without limits the content stays where it is put, even past its ends,
  // which leaves the position to the view.
  view->inertia = false;
  view->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
  // The gear hangs under the screen's parent and not under the content, so it does not scroll away
  // with the entries.
  view->Gear = GearArt(parent);
  return view;
}

shop::GearScrollItem* MenuEntry(shop::GearScrollView* view, const std::string& name, int i) {
  engine::Node* entry =
      scenes::layout::Target(name, view->content->GetNode(), {0, 0}, {600, shop::GearScrollView::kItemPitch});
  auto* rect = entry->GetRectTransform();
  // Anchored to the top like the content, so an entry's offset is counted from the top edge. The
  // height is one pitch, the same unit the content's height is made of.
  rect->SetAnchorMin({0.5f, 1});
  rect->SetAnchorMax({0.5f, 1});
  auto* item = entry->AddComponent<shop::GearScrollItem>();
  item->ShopName = name;
  // The place in the whole run, not within one set of entries: names repeat, indices do not.
  item->Index = i;
  entry->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(item, &shop::GearScrollItem::Select);
  return item;
}

}  // namespace kavro::scenes::shop::layout
