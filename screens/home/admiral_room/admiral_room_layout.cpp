/*
 * Builds the room's node tree in code and wires it to the components that run it. The scene
 * manager calls Build, which puts AdmiralRoomScene, GameOption and BirthdayController on the root
 * and fills their public fields with the nodes and widgets it creates. Taps travel the other way:
 * buttons, sliders and dialogs hold calls into those components, and option switches look up their
 * GameOption through their parents. Many strings are keys shared with other code, such as scene
 * addresses, animator states and list paths, so a name changed here must be changed there too.
 */
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>

#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/video_player.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "screens/advisor_window.h"
#include "screens/home/admiral_room/admiral_room_common.h"
#include "screens/home/admiral_room/admiral_room_scene.h"
#include "screens/home/admiral_room/birthday_controller.h"
#include "screens/home/admiral_room/game_option.h"
#include "shell/layout_dialog.h"
#include "shell/layout_groups.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::admiral_room::admiral_room {

namespace {

using engine::Node;


// A switch of two items, 1 on and 0 off, each storing its value when tapped.
class OptionSwitch : public engine::CloneableComponent<OptionSwitch, core::selector::SelectItem> {
 public:
  bool apRecover = true;
  void OnTap() override {
    auto* option = GetComponentInParent<GameOption>(true);
    if (!option) return;
    if (apRecover) {
      // The item's id is itself the stored value, so tapping On saves 1 and Off saves 0.
      option->SaveApRecoverNotification(static_cast<int32_t>(GetId()));
    } else {
      option->SaveShipBuildingNotification(static_cast<int32_t>(GetId()));
    }
  }
};

core::selector::Selector* Switch(const std::string& name, Node* parent, float y, bool apRecover) {
  Node* row = layout::Rect(name, parent, {0, y}, {600, 90});
  auto* selector = row->AddComponent<core::selector::Selector>();
  const char* labels[] = {"Off", "On"};
  for (int id : {1, 0}) {
    // The id also serves as index and side: 1 takes the name On and x -150, 0 takes Off and x 150.
    // The items are 200 wide, so 100 is left between them.
    Node* node = layout::Target(labels[id], row, {id ? -150.0f : 150.0f, 0}, {200, 80});
    // The chosen side is lit behind its caption.
    Node* lit = layout::Rect("Selected", node, {0, 0}, {200, 80});
    auto* light = lit->AddComponent<engine::ui::Image>();
    light->color = {0.25f, 0.66f, 0.7f, 1};
    light->raycastTarget = false;
    lit->SetActive(false);
    layout::Caption(node, id ? "ON" : "OFF");
    auto* item = node->AddComponent<OptionSwitch>();
    item->Id = std::to_string(id);
    item->apRecover = apRecover;
    item->SelectedObject = lit;
  }
  return selector;
}

// A volume slider with its label; its handle shows the value.
GameOption::Slider* VolumeSlider(const std::string& name, Node* parent, float y, GameOption* option,
                                 const std::string& label) {
  Node* node = layout::Target(name, parent, {0, y}, {600, 60});
  layout::BoundText(name + "Label", parent, {-450, y}, {260, 60}, "", 24)->text = label;
  Node* handle = layout::Rect("Handle", node, {0, 0}, {60, 60});
  auto* knob = handle->AddComponent<engine::ui::Image>();
  knob->color = {0.25f, 0.66f, 0.7f, 1};
  knob->raycastTarget = false;
  layout::BoundText("Value", handle, {0, 0}, {60, 60}, "", 24);
  auto* slider = node->AddComponent<GameOption::Slider>();
  slider->handleRect = handle->GetRectTransform();
  slider->targetGraphic = knob;
  slider->SetMinValue(0);
  slider->SetMaxValue(5);
  // The listener goes on after the range is set, so setting the range cannot reach SetSliderValue.
  // The slider is passed as the fixed argument, which lets one method serve all five sliders and
  // still know which one moved.
  slider->onValueChanged.AddPersistentListener(option, &GameOption::SetSliderValue, slider);
  return slider;
}

void BuildOptions(Node* root, GameOption* option) {
  auto* dialog = layout::Dialog(
      "GameOptionDialog", root, {}, layout::Call("", option, &GameOption::GameOptionClose, true));
  option->GameOptionDialog = dialog;
  Node* body = dialog->GetNode();
  dialog->Title->text = "ゲームオプション";
  dialog->Description->text = "音量と通知を設定します。";
  option->Bgm = VolumeSlider("Bgm", body, 300, option, "BGM");
  option->Voice = VolumeSlider("Voice", body, 220, option, "ボイス");
  option->AdvSoundEffect = VolumeSlider("AdvSoundEffect", body, 140, option, "ストーリー効果音");
  option->BattleSoundEffect = VolumeSlider("BattleSoundEffect", body, 60, option, "バトル効果音");
  option->SytemSoundEffect = VolumeSlider("SytemSoundEffect", body, -20, option, "システム効果音");
  option->ApRecoverNotificationSelector = Switch("ApRecover", body, -100, true);
  option->ShipBuildingNotificationSelector = Switch("ShipBuilding", body, -180, false);
  layout::Caption(ButtonNode("Initialize", body, {-300, -260}, option, &GameOption::OnTapInitializeButton),
                  "初期設定に戻す", 24);
  // Both delete dialogs are made before the buttons that open them, because those buttons take the
  // dialog pointers. A tap on a body button only opens the dialog; the deletion runs from the
  // dialog's own button.
  option->AllDataDeleteDialog =
      layout::Dialog("AllDataDeleteDialog", root, {layout::Call("削除する", option, &GameOption::AllDataDelete)});
  option->AdditionalDataDeleteDialog = layout::Dialog(
      "AdditionalDataDeleteDialog", root, {layout::Call("削除する", option, &GameOption::AdditionalDataDelete)});
  using controls::dialogbox::DialogBox;
  layout::Caption(ButtonNode("AllDataDelete", body, {0, -260}, option->AllDataDeleteDialog.Get(), &DialogBox::Open),
                  "全データ削除", 24);
  layout::Caption(
      ButtonNode("AdditionalDataDelete", body, {300, -260}, option->AdditionalDataDeleteDialog.Get(), &DialogBox::Open),
      "追加データ削除", 24);
}

// One roll: a masked scroll view three entries high whose column, hung from its top, repeats the
// bound list's entries 100 apart.
BirthdayRoll* Roll(const std::string& name, Node* parent, engine::Vector2 at, const std::string& target) {
  Node* node = layout::Target(name, parent, at, {200, 300});
  node->GetComponent<engine::ui::Image>()->color = {0.95f, 0.97f, 1, 0.9f};  // the roll's panel
  auto* scroll = node->AddComponent<engine::ui::ScrollRect>();
  node->AddComponent<engine::ui::RectMask2D>();
  scroll->inertia = false;
  auto* roll = node->AddComponent<BirthdayRoll>();
  Node* content = layout::Column("DateList", node, {0, 0}, {200, 300});
  // The column grows with its entries, and the scroll range with it: 12 entries at 100 each make
  // 1200, of which the 300-high window shows three.
  content->GetComponent<engine::ui::VerticalLayoutGroup>()->fitContentHeight = true;
  // Anchors and pivot at the top edge make the column grow downwards only, so the first entry
  // stays at the top of the column's place when the list gets longer.
  engine::RectTransform* contentRect = content->GetRectTransform();
  contentRect->SetAnchorMin({0.5f, 1});
  contentRect->SetAnchorMax({0.5f, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetAnchoredPosition({0, 0});
  scroll->content = contentRect;
  Node* entry = layout::Rect("Entry", content, {0, 0}, {200, 100});
  // The entry is just the pattern that is repeated, so it must stay hidden itself.
  entry->SetActive(false);
  auto* item = entry->AddComponent<core::repeater::RepeatItem>();
  entry->AddComponent<engine::ui::Text>()->color = BirthdayRoll::kDisableColor;
  entry->AddComponent<core::binder::TextBinder>()->SetTemplateText("{*}");
  layout::Repeat(content, target, item);
  roll->DateList = content;
  // Lies over the roll at the same 200 x 300. While its image is disabled the roll can be dragged;
  // enabling it covers the roll.
  Node* mask = layout::Target("InputMask", node, {0, 0}, {200, 300});
  roll->InputMask = mask->GetComponent<engine::ui::Image>();
  roll->InputMask->SetEnabled(false);
  return roll;
}

void BuildBirthday(Node* root, BirthdayController* birthday) {
  BirthdayController::RegisterReflection();
  auto* dialog = layout::Dialog(
      "BirthdayDialog", root, {layout::Call("設定", birthday, &BirthdayController::CloseDialog)});
  birthday->BirthdayDialog = dialog;
  Node* body = dialog->GetNode();
  dialog->Title->text = "誕生日設定";
  dialog->Description->text = "誕生日と性別を設定します。誕生日は一度だけ設定できます。";
  // The caption is kept so that the controller can reach it; with no button or no text, ButtonText
  // stays unset.
  if (!dialog->Buttons.empty() && dialog->Buttons.front()->Text) birthday->ButtonText = dialog->Buttons.front()->Text.Get();
  // The rolls above the dialog's buttons, the gender choice below them.
  birthday->YearRoll = Roll("YearRoll", body, {-300, 130}, "BirthdayList.YearList");
  birthday->YearRoll->IsYear = true;
  birthday->MonthRoll = Roll("MonthRoll", body, {0, 130}, "BirthdayList.MonthList");
  birthday->MonthRoll->IsMonth = true;
  birthday->DayRoll = Roll("DayRoll", body, {300, 130}, "BirthdayList.DayList");
  birthday->DayRoll->IsDay = true;
  Node* genders = layout::Rect("Gender", body, {0, -250}, {900, 90});
  birthday->GenderSelector = genders->AddComponent<core::selector::Selector>();
  const char* names[] = {"None", "Male", "Female", "Both"};
  const char* captions[] = {"未設定", "男性", "女性", "両方"};
  // The id runs from 1 while the arrays start at 0, so sex 1 is None at x -330 and sex 4 is Both
  // at x 330. With a step of 220 and a width of 200, 20 is left between neighbours.
  for (int sex = 1; sex <= 4; ++sex) {
    Node* node = layout::Target(names[sex - 1], genders, {-330.0f + 220 * (sex - 1), 0}, {200, 80});
    layout::Caption(node, captions[sex - 1]);
    auto* item = node->AddComponent<BirthdayController::CheckboxItem>();
    item->Id = std::to_string(sex);
    birthday->GenderItems.emplace_back(item);
  }
}

Node* Build() {
  AdmiralRoomScene::RegisterReflection();
  Node* root = layout::Rect(AdmiralRoomScene::kSceneName, nullptr, {960, 540}, {1920, 1080});
  // Inactive until the last field is filled, so that no component starts work with references
  // still missing.
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  auto* room = root->AddComponent<AdmiralRoomScene>();
  auto* animator = root->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0, true});
  // AdmiralRoomScene::Move fires Touch and then waits for the state called Move, so both names
  // must match the ones used there.
  animator->AddState(0, {"Move", 0.25f, false});
  animator->AddTransition(0, {"", "Move", {{engine::media::Animator::Condition::Mode::If, "Touch"}}});
  room->Animator = animator;
  for (int i = 1; i <= 3; ++i) {
    auto clip = std::make_shared<engine::media::AudioClip>(2.0f);
    // The names count from 1 and the list from 0: AdmiralRoom_01 becomes VoiceClip[0], the voice
    // of the first line.
    clip->SetName("Voice/Navigator/AdmiralRoom_0" + std::to_string(i));
    room->VoiceClip.push_back(clip);
  }

  room->MessageWindow = layout::AdvisorWindow(
      root, {.position = {-500, -300},
             .size = {700, 240},
             .face = layout::AdvisorFace{{-500, 150}, {600, 700}, "farfB08Z+farfH07Za"}});

  // The screens reached by address, then the other moves, pages and dialogs.
  Node* buttons = layout::Rect("Buttons", root, {400, 0}, {900, 1000});
  layout::ColumnRun(buttons, 465, 20, [buttons, room] {
    // Each string is both the node's name and the address passed to ChangeScene. The fixed
    // argument is a std::string, so the call keeps its own copy.
    for (const char* address : {"Profile", "AdmiralVoice", "SupportUnit", "AdmiralLounge"})
      ButtonNode(address, buttons, {-150, 0}, room, &AdmiralRoomScene::ChangeScene, std::string(address));
    ButtonNode("SupportUnitChoice", buttons, {-150, 0}, room, &AdmiralRoomScene::ChangeSupportUnitScene);
    ButtonNode("FavoriteAdmiral", buttons, {-150, 0}, room, &AdmiralRoomScene::ChangeFavoriteAdmiral);
  });
  Node* video = layout::Rect("OpeningVideo", root, {0, 0}, {1920, 1080});
  auto* player = video->AddComponent<engine::media::VideoPlayer>();
  player->clip = std::make_shared<engine::media::VideoClip>("Opening", 0, 0, 30, 30);
  // The picture takes no taps: the block does while the video plays.
  video->AddComponent<engine::ui::RawImage>()->raycastTarget = false;
  // Player, picture and VideoImage share one node; the Opening button below passes this VideoImage
  // to PlayOpening as its fixed argument.
  auto* image = video->AddComponent<AdmiralRoomScene::VideoImage>();
  // Made after the video, so it lies above it; PlayOpening switches it on and off.
  room->Block = layout::Target("Block", root, {0, 0}, {1920, 1080});
  room->Block->SetActive(false);

  // Has to be on the root or another node above the dialogs, since OptionSwitch finds it by
  // searching upwards.
  auto* option = root->AddComponent<GameOption>();
  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  option->Dialogs = dialogs;
  BuildOptions(dialogs, option);
  auto* birthday = root->AddComponent<BirthdayController>();
  BuildBirthday(dialogs, birthday);
  // The pages, the opening, the options and the birthday: a second column beside the first.
  layout::ColumnRun(buttons, 465, 20, [buttons, room, image, option, birthday] {
    // Both columns have six buttons with the same start and gap, so their rows line up. With
    // centres at -150 and 150 and a width of 260, 40 is left between them.
    ButtonNode("Glossary", buttons, {150, 0}, room, &AdmiralRoomScene::OpenGlossary);
    ButtonNode("Information", buttons, {150, 0}, room, &AdmiralRoomScene::OpenInformation);
    ButtonNode("SupportPage", buttons, {150, 0}, room, &AdmiralRoomScene::OpenSupportPage);
    ButtonNode("Opening", buttons, {150, 0}, room, &AdmiralRoomScene::PlayOpening, image);
    ButtonNode("GameOption", buttons, {150, 0}, option, &GameOption::GameOptionOpen);
    ButtonNode("Birthday", buttons, {150, 0}, birthday, &BirthdayController::OpenDialog);
  });
  // Captions are matched by node name, and a name that finds no node is passed over, so a renamed
  // button would lose its caption without any error.
  for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Profile", "プロフィール"},
           {"AdmiralVoice", "アドミラルボイス"},
           {"SupportUnit", "サポートユニット設定"},
           {"AdmiralLounge", "アドミラルラウンジ"},
           {"SupportUnitChoice", "サポートユニット"},
           {"FavoriteAdmiral", "お気に入り設定"},
           {"Glossary", "用語集"},
           {"Information", "お知らせ"},
           {"SupportPage", "お問い合わせ"},
           {"Opening", "オープニング"},
           {"GameOption", "ゲームオプション"},
           {"Birthday", "誕生日設定"}})
    if (Node* button = buttons->Find(name)) layout::Caption(button, caption, 24);
  root->SetActive(true);
  return root;
}

}  // namespace

// Registers just the builder; the nodes are made when the scene manager runs it, a new tree for
// each run.
void RegisterAdmiralRoomScene() {
  engine::SceneManager::RegisterScene(AdmiralRoomScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::admiral_room::admiral_room
