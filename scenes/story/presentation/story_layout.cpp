/*
 * Builds the story screen's node trees in code: the picture slots, the message windows, the
 * backlog and the movie. Each Build function takes the node to build under, adds the components,
 * fills in the references between them and hands the controllers back to the caller. The helpers
 * above them make the repeated pieces: labels, backlog contents and picture slots. Order matters
 * in several places: the picture layers stay inactive until their slots are filled in, and a
 * backlog row must have its controller before its contents are made, because the contents look for
 * it to decide what their buttons call.
 */
#include "scenes/story/presentation/story_layout.h"

#include <string>
#include <utility>

#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "framework/addressables_util.h"
#include "scenes/story/presentation/backlog_item_component_controller.h"
#include "scenes/story/presentation/backlog_item_controller.h"
#include "scenes/story/presentation/message_text.h"
#include "scenes/story/presentation/ruby_item_controller.h"
#include "scenes/story/presentation/stage_effects.h"
#include "scenes/story/presentation/video_controller.h"
#include "shell/layout_nodes.h"
#include "ui/effects/hyphenation.h"

namespace adv {
namespace {

namespace layout = kavro::scenes::layout;

// Returns the text rather than its node, since callers mostly go on to set the text; the node is
// still at hand through GetNode().
engine::ui::Text* Label(const std::string& name, engine::Node* parent, engine::Vector2 size, int fontSize,
                        engine::Vector2 position = {}) {
  engine::Node* node = layout::Rect(name, parent, position, size);
  auto* text = node->AddComponent<engine::ui::Text>();
  text->fontSize = fontSize;
  return text;
}

// A text area of a backlog content, its height following its lines.
engine::Node* TopAnchored(engine::Node* node) {
  // Both anchors and the pivot sit at the middle of the top edge, so when the height changes the
  // top stays put and the bottom moves. A content that grows from 0 to 120 extends 120 downwards.
  // The node must already have a rect, and it is returned so that calls can be nested.
  auto* rect = node->GetRectTransform();
  rect->SetAnchorMin({0.5f, 1});
  rect->SetAnchorMax({0.5f, 1});
  rect->SetPivot({0.5f, 1});
  return node;
}

// Makes one backlog content as a column whose parts depend on the type. They are created in the
// order they are stacked: name area, choice heading, message, chosen answer. NameAndChoice gets
// all four, Message only the message. The parent matters too: it decides where the buttons at the
// end are connected.
engine::Node* BacklogContent(const std::string& name, engine::Node* parent, ItemType type) {
  engine::Node* node = TopAnchored(layout::Rect(name, parent, {0, 0}, {1000, 0}));
  auto* group = node->AddComponent<engine::ui::VerticalLayoutGroup>();
  // The group sets its children's heights and then its own from them, which is why the content and
  // its message can start at height 0.
  group->controlChildHeight = true;
  group->fitContentHeight = true;
  group->spacing = 8;
  group->padding = {0, 12, 0, 12};
  auto* content = node->AddComponent<BacklogItemComponentController>();
  // The two flags are independent: NameAndMessage is only named, Choice is only a choice,
  // NameAndChoice is both and Message neither. References to parts a type lacks are left unset.
  const bool named = type == ItemType::NameAndMessage || type == ItemType::NameAndChoice;
  const bool choice = type == ItemType::Choice || type == ItemType::NameAndChoice;
  if (named) {
    engine::Node* nameArea = TopAnchored(layout::Rect("NameArea", node, {0, 0}, {1000, 40}));
    content->CharacterNameGroup = nameArea->AddComponent<engine::ui::CanvasGroup>();
    content->CharacterNameText = Label("CharacterName", nameArea, {600, 40}, 28);
    engine::Node* face = layout::Rect("FaceIcon", nameArea, {-480, 0}, {40, 40});
    content->FaceIconImage = face->AddComponent<engine::ui::Image>();
    // The face of a speaker without a face of their own.
    content->OtherCharacterSprite = std::make_shared<engine::media::Sprite>();
    content->OtherCharacterSprite->SetName("Adv/Face/Other");
  }
  if (choice) {
    content->ChoiceSelectText =
        Label("ChoiceSelect", TopAnchored(layout::Rect("ChoiceSelectArea", node, {0, 0}, {1000, 30})), {1000, 30}, 24);
  }
  // Only the width of 880 is fixed. It leaves 60 free on each side of the 1000-wide content for
  // the buttons beside the text.
  engine::ui::Text* message = Label("Message", node, {880, 0}, 28);
  TopAnchored(message->GetNode());
  content->MessageText = message;
  message->GetNode()->AddComponent<HyphenationJpnMW>();
  // Created after the message so that the answer comes below it in the column.
  if (choice) content->ChoiceAnswerText = Label("ChoiceAnswer", node, {1000, 30}, 24);
  // Beside the text, out of the column: the jump on its left, the voice buttons on its right.
  // A row's buttons call the row they are copied with.
  auto button = [&](const std::string& buttonName, float x) {
    // The buttons are children of the message, not of the column, so the group does not stack them
    // and they move along when a name or heading pushes the message down.
    engine::Node* b = layout::Rect(buttonName, message->GetNode(), {x, 0}, {40, 40});
    b->AddComponent<engine::ui::Image>();
    return b->AddComponent<engine::ui::Button>();
  };
  // The text reaches 440 to each side of its centre. The jump, widened to 60, spans -500 to -440;
  // the favourite button spans 450 to 490 and the replay button 500 to 540, past the 1000-wide
  // content but still inside the 1100-wide row.
  engine::ui::Button* jump = button("Jump", -470);
  // Must come before the captions are made, since each caption copies its button's size at that
  // moment.
  jump->GetNode()->GetRectTransform()->SetSizeDelta({60, 40});
  engine::ui::Button* favourite = button("AddFavoriteVoice", 470);
  content->AddFavoriteVoiceButton = favourite;
  engine::ui::Button* replay = button("RepeatVoice", 520);
  for (const auto& [b, caption] : {std::pair{jump, "ジャンプ"}, {favourite, "登録"}, {replay, "再生"}}) {
    const engine::Vector2 size = b->GetNode()->GetRectTransform()->SizeDelta();
    engine::ui::Text* text = Label("Caption", b->GetNode(), size, 14);
    // The caption covers its whole button, so it is kept from being a pointer target itself.
    text->raycastTarget = false;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    text->text = caption;
  }
  content->RepeatVoiceImage = replay->GetNode()->GetComponent<engine::ui::Image>();
  // A row's jump asks with the story's own dialog.
  if (auto* row = parent->GetComponent<BacklogItemController>()) {
    // Reached only if the parent already carries a row controller, so that must be added before
    // the contents. All three buttons then call the row.
    jump->onClick.AddPersistentListener(row, &BacklogItemController::OnJumpButtonClick);
    favourite->onClick.AddPersistentListener(row, &BacklogItemController::SetFavoriteVoice);
    replay->onClick.AddPersistentListener(row, &BacklogItemController::PlayVoice);
  } else {
    // A content standing alone has no row to call: its jump goes to the content itself, and its
    // favourite and replay buttons get no listener here.
    jump->onClick.AddPersistentListener(content, &BacklogItemComponentController::OnJumpButtonClick);
  }
  return node;
}

// Builds one picture slot in two levels. The outer holder carries the TransitionController, which
// acts on its own node, so transitions move the holder while the slot inside keeps a position of
// its own. The slot holds the image, the two texts and the BustshotController that is returned.
BustshotController* Slot(const std::string& name, engine::Node* layer, bool sprite,
                         const std::shared_ptr<engine::media::Shader>& shader,
                         const std::shared_ptr<engine::media::Shader>& textShader) {
  const engine::RectTransform* layerRect = layer->GetRectTransform();
  // A layer without a rect is taken as 1280x720. With a height of 720 a portrait's holder sits at
  // y -360, while a sprite's stays at 0.
  const engine::Vector2 stage = layerRect ? layerRect->SizeDelta() : engine::Vector2{1280, 720};
  // A portrait's holder rests half its height low: script Y 0 is the stage's bottom edge.
  engine::Node* holder = layout::Rect(name, layer, {0, sprite ? 0.0f : -stage.y / 2}, stage);
  holder->AddComponent<TransitionController>();
  engine::Node* node = layout::Rect("Slot", holder, {0, 0}, {0, 0});
  // Portraits stand on the middle of their bottom edge, so scaling one keeps its feet in place;
  // sprites scale and turn about their centre.
  node->GetRectTransform()->SetPivot(sprite ? engine::Vector2{0.5f, 0.5f} : engine::Vector2{0.5f, 0});
  node->AddComponent<engine::ui::CanvasGroup>();
  engine::Node* image = layout::Rect("Image", node, {0, 0}, {0, 0});
  image->AddComponent<engine::ui::RawImage>()->raycastTarget = false;
  auto text = [&](const std::string& textName) {
    engine::Node* box = layout::Rect(textName, node, {0, 0}, {0, 0});
    auto* rect = box->GetRectTransform();
    // Anchored and pivoted at the top-left corner: a text's position is measured from the slot's
    // top left, and it grows to the right and downwards.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    box->AddComponent<engine::ui::CanvasGroup>();
    auto* label = box->AddComponent<engine::ui::Text>();
    label->raycastTarget = false;
    return label;
  };
  // The fields are filled in after the component is added. That works because the caller keeps the
  // layer inactive, so the controller does not wake before they are set.
  auto* slot = node->AddComponent<BustshotController>();
  slot->PrevText = text("PrevText");
  slot->Text = text("Text");
  slot->Shader = shader;
  slot->TextShader = textShader;
  slot->ClearImage = kavro::addressable::AddressablesUtil::ClearTexture();
  slot->isSprite = sprite;
  return slot;
}

}  // namespace

// Makes the sprite and portrait layers, fills each with its slots and returns the manager that
// holds both lists. A count of 0 leaves that list empty.
BustshotManager* BuildBustshots(engine::Node* stage, int portraits, int sprites) {
  const engine::RectTransform* stageRect = stage->GetRectTransform();
  const engine::Vector2 size = stageRect ? stageRect->SizeDelta() : engine::Vector2{1280, 720};
  // Both shaders are registered once here and shared by every slot of both layers.
  auto shader = engine::media::Shader::Register(
      "Adv/Bustshot", {"time", "_texback", "texback", "crossscale", "crosspivot", "_SrcFactor", "_DstFactor"});
  auto textShader = engine::media::Shader::Register("Adv/BustshotText", {"isOutline", "isDrop", "droppos"});
  engine::Node* spriteLayer = layout::Rect("Sprites", stage, {0, 0}, size);
  engine::Node* portraitLayer = layout::Rect("Bustshots", stage, {0, 0}, size);
  // The slots wake once their scene data is set.
  spriteLayer->SetActive(false);
  portraitLayer->SetActive(false);
  // The manager lives on the portrait layer, so it stays asleep with it until both lists are full.
  auto* manager = portraitLayer->AddComponent<BustshotManager>();
  manager->Bustshots = portraitLayer;
  manager->Sprites = spriteLayer;
  for (int i = 0; i < portraits; ++i) {
    // A slot's place in the list matches the number in its name: Bustshot0 is the first portrait.
    manager->_bustshots.emplace_back(Slot("Bustshot" + std::to_string(i), portraitLayer, false, shader, textShader));
  }
  for (int i = 0; i < sprites; ++i) {
    manager->_sprites.emplace_back(Slot("Sprite" + std::to_string(i), spriteLayer, true, shader, textShader));
  }
  // Sprites are switched on first, so their slots are awake before the manager and the portraits.
  spriteLayer->SetActive(true);
  portraitLayer->SetActive(true);
  return manager;
}

// Gives the message boxes and name plates one flat colour, replacing the whole colour including
// alpha. Null entries and nodes without an image are passed over.
void PlainPanels(const MessageWindowLayout& window, engine::Color color) {
  auto paint = [color](engine::Component* c) {
    if (auto* image = c ? c->GetNode()->GetComponent<engine::ui::Image>() : nullptr) image->color = color;
  };
  for (MessageController* text : window.texts) paint(text);
  for (NameController* plate : window.plates) paint(plate);
}

// Makes one message box and one name plate per mode under a shared window. The mode number is the
// index into four lists, the layout's texts and plates and the window's two controller lists, so
// all four must be filled in the same order, one entry per mode.
MessageWindowLayout BuildMessageWindow(engine::Node* parent, int modes) {
  MessageWindowLayout layout;
  // Centred 240 below the middle and 240 high, the window spans -360 to -120 and so rests on the
  // bottom edge of a 720-high stage.
  engine::Node* root = layout::Rect("MessageWindow", parent, {0, -240}, {1280, 240});
  root->AddComponent<engine::ui::CanvasGroup>();
  layout.window = root->AddComponent<WindowManager>();
  engine::Node* texts = layout::Rect("Texts", root, {0, 0}, {1280, 240});
  layout.window->textsGroup = texts->AddComponent<engine::ui::CanvasGroup>();
  for (int m = 0; m < modes; ++m) {
    // Mode 1 is the centred narrow window; mode 4 the centred full one.
    const float width = m == 1 ? 800 : 1100;
    // The box is 80 wider than its text, which leaves 40 on each side: 880 around 800 in mode 1,
    // and 1180 around 1100 in the others.
    engine::Node* messageNode = layout::Rect("Message" + std::to_string(m), texts, {0, -20}, {width + 80, 180});
    messageNode->AddComponent<engine::ui::CanvasGroup>();
    messageNode->AddComponent<engine::ui::Image>();
    auto* message = messageNode->AddComponent<MessageController>();
    engine::ui::Text* label = Label("Label", messageNode, {width, 150}, 32);
    label->GetNode()->AddComponent<engine::ui::CanvasGroup>();
    label->GetNode()->AddComponent<HyphenationJpnMW>();
    label->GetNode()->AddComponent<engine::ui::Outline>();
    label->lineBreakQuads = false;
    message->uiText = label;
    message->messageText = label->GetNode()->AddComponent<MessageText>();
    // Shares the label's width, height and font size, so the same string is laid out alike in
    // both. Only the component is disabled; its node stays active.
    engine::ui::Text* all = Label("AllText", messageNode, {width, 150}, 32);
    all->SetEnabled(false);
    message->allText = all;
    engine::Node* ruby = layout::Rect("Ruby", messageNode, {0, 0}, {200, 20});
    ruby->AddComponent<engine::ui::CanvasGroup>();
    auto* rubyItem = ruby->AddComponent<RubyItemController>();
    rubyItem->rubyText = ruby->AddComponent<engine::ui::Text>();
    rubyItem->rubyText->fontSize = 14;
    // Ruby is a pattern to copy, so it stays inactive itself and its own text is not shown.
    ruby->SetActive(false);
    message->RubyPrefab = ruby;
    message->IsSingleLineCentering = m == 1 || m == 4;
    layout.texts.push_back(message);

    engine::Node* plateNode = layout::Rect("Name" + std::to_string(m), texts, {-400, 100}, {360, 48});
    plateNode->AddComponent<engine::ui::CanvasGroup>();
    plateNode->AddComponent<engine::ui::Image>();
    auto* plate = plateNode->AddComponent<NameController>();
    plate->uiText = Label("Name", plateNode, {360, 36}, 30);
    plate->EnglishNameText = Label("EnglishName", plateNode, {360, 16}, 14, {0, -24});
    // Ties the plate to the message box of the same mode, which is why the box is built first.
    plate->MessageController = message;
    layout.plates.push_back(plate);
    layout.window->MessageController.emplace_back(message);
    layout.window->NameControllers.emplace_back(plate);
  }
  engine::Node* repeat = layout::Rect("RepeatButton", root, {580, 80}, {56, 56});
  // The window refers to the button's image, while the Button component sits on the same node. The
  // node starts inactive, so nothing shows until it is switched on.
  layout.window->RepeatButton = repeat->AddComponent<engine::ui::Image>();
  repeat->AddComponent<engine::ui::Button>();
  repeat->SetActive(false);
  return layout;
}

// Builds three separate areas: the visible panel with its scrolling list, an inactive store of
// patterns, and an active but invisible place for measuring. The returned layout gives access to
// the panel, the scroll view and the list.
BacklogLayout BuildBacklog(engine::Node* parent) {
  BacklogLayout layout;
  engine::Node* panelNode = layout::Rect("BackLog", parent, {0, 0}, {1280, 720});
  panelNode->AddComponent<engine::ui::CanvasGroup>();
  // Covers the story while open.
  panelNode->AddComponent<engine::ui::Image>()->color = engine::Color{0, 0, 0, 0.8f};
  panelNode->AddComponent<engine::media::Animator>();
  layout.panel = panelNode->AddComponent<BacklogController>();

  engine::Node* viewNode = layout::Rect("ScrollView", panelNode, {0, 0}, {1100, 600});
  layout.view = viewNode->AddComponent<engine::ui::ScrollRect>();
  engine::Node* viewport = layout::Rect("Viewport", viewNode, {0, 0}, {1100, 600});
  // Rows that scroll beyond the 1100x600 viewport are cut off at its edges.
  viewport->AddComponent<engine::ui::RectMask2D>();
  layout.view->viewport = viewport->GetRectTransform();
  engine::Node* contentNode = layout::Rect("Content", viewport, {0, 0}, {1100, 0});
  auto* contentRect = contentNode->GetRectTransform();
  // The content's top edge is tied to the viewport's bottom edge, so at position 0 the whole list
  // hangs below the view. Raising it by 600, the viewport's height, brings its top level with the
  // top of the view. Code that sets the scroll position has to count from there.
  contentRect->SetAnchorMin({0.5f, 0});
  contentRect->SetAnchorMax({0.5f, 0});
  contentRect->SetPivot({0.5f, 1});
  layout.list = contentNode->AddComponent<BacklogScrollController>();
  layout.view->content = contentRect;

  // Templates: a row with its four contents, and one content per kind for measuring.
  engine::Node* templates = layout::Rect("Templates", panelNode, {0, 0}, {0, 0});
  engine::Node* row = TopAnchored(layout::Rect("BacklogItem", templates, {0, 0}, {1100, 0}));
  auto* rowGroup = row->AddComponent<engine::ui::VerticalLayoutGroup>();
  rowGroup->fitContentHeight = true;
  // Added before the four contents below, which look for it on their parent to connect their
  // buttons.
  auto* item = row->AddComponent<BacklogItemController>();
  item->MessageItem = BacklogContent("Message", row, ItemType::Message)->GetComponent<BacklogItemComponentController>();
  item->ChoiceItem = BacklogContent("Choice", row, ItemType::Choice)->GetComponent<BacklogItemComponentController>();
  item->NameAndMessageItem =
      BacklogContent("NameAndMessage", row, ItemType::NameAndMessage)->GetComponent<BacklogItemComponentController>();
  item->NameAndChoiceItem =
      BacklogContent("NameAndChoice", row, ItemType::NameAndChoice)->GetComponent<BacklogItemComponentController>();
  // Only the parent is switched off; the row's own active flag stays on, so a copy placed under an
  // active node shows without being switched on.
  templates->SetActive(false);
  layout.list->BacklogItemControllerPrefab = row;
  layout.panel->BacklogView = layout.list;
  // These four hang under the store, which has no row controller, so only their jump buttons are
  // connected, each to its own content.
  layout.panel->MessageItemTemplate = BacklogContent("MessageTemplate", templates, ItemType::Message);
  layout.panel->ChoiceItemTemplate = BacklogContent("ChoiceTemplate", templates, ItemType::Choice);
  layout.panel->NameAndMessageItemTemplate = BacklogContent("NameAndMessageTemplate", templates, ItemType::NameAndMessage);
  layout.panel->NameAndChoiceItemTemplate = BacklogContent("NameAndChoiceTemplate", templates, ItemType::NameAndChoice);

  // Measuring copies are laid out while the story runs: an active area that draws nothing.
  engine::Node* measuring = layout::Rect("BacklogItemTemplates", parent, {0, 0}, {1100, 0});
  auto* unseen = measuring->AddComponent<engine::ui::CanvasGroup>();
  unseen->alpha = 0;
  // With alpha at 0 the copies cannot be seen, but they could still catch presses meant for the
  // story; these two settings prevent that.
  unseen->blocksRaycasts = false;
  unseen->interactable = false;
  layout.panel->BacklogItemTemplates = measuring;
  return layout;
}

// Builds the movie area and returns its controller with the node still inactive, so whoever starts
// a movie has to switch the node on.
VideoController* BuildMovie(engine::Node* parent) {
  engine::Node* node = layout::Rect("Movie", parent, {0, 0}, {1280, 720});
  // Switched off before anything is added, so the player, the sound source and the controller do
  // not wake while the area is being put together.
  node->SetActive(false);
  auto* picture = node->AddComponent<engine::ui::RawImage>();
  picture->raycastTarget = false;
  // The picture also has its own switch: activating the node alone does not show it, and it must
  // be enabled separately.
  picture->SetEnabled(false);
  node->AddComponent<engine::media::VideoPlayer>();
  node->AddComponent<engine::media::AudioSource>();
  auto* video = node->AddComponent<VideoController>();
  // A full-size image with alpha 0: it draws nothing but gives presses a surface over the movie,
  // since the picture itself takes none.
  layout::Rect("MovieInput", node, {0, 0}, {1280, 720})->AddComponent<engine::ui::Image>()->color =
      engine::Color{0, 0, 0, 0};
  return video;
}

}  // namespace adv
