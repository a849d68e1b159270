/*
 * Builds the profile screen's node tree in code and registers the builder under the scene's name.
 * The builder adds a ProfileScene component to the root, then creates the nodes and stores those
 * the component needs in its references. Texts in braces are binding paths: they are filled from
 * the component and from the two count objects that LoadView publishes. Buttons and dialog actions
 * call straight into the component's methods.
 */
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "screens/home/admiral_room/admiral_room_common.h"
#include "screens/home/admiral_room/profile_scene.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "shell/title/title_texts.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::admiral_room::profile {

namespace {

using engine::Node;


// A masked field still returns the typed characters from Text(); the Password content type changes
// what is displayed.
engine::ui::InputField* Field(const std::string& name, Node* parent, float y, bool masked) {
  auto* field = layout::Target(name, parent, {0, y}, {800, 90})->AddComponent<engine::ui::InputField>();
  if (masked) field->contentType = engine::ui::InputField::ContentType::Password;
  return field;
}

Node* Build() {
  // Comes first because the bound texts below name the scene's members by string.
  ProfileScene::RegisterReflection();
  Node* root = layout::ScreenRoot(ProfileScene::kSceneName);
  auto* s = root->AddComponent<ProfileScene>();

  Node* id = layout::Rect("UserId", root, {-400, 300}, {500, 80});
  s->UserId = id->AddComponent<engine::ui::Text>();
  // UserIdCopy copies this text and takes out nothing but spaces, so any environment mark shown
  // here would end up on the clipboard.
  id->AddComponent<title::IdText>()->ShowEnvironment = false;
  // The player's name, the units held and the collection by faction and ship size.
  layout::BoundText("UserName", root, {-400, 200}, {600, 80}, "{Scene.UserName}");
  Node* counts = layout::Column("Counts", root, {-400, -150}, {700, 560}, 8, {0, 0, 0, 10});
  // Paths starting with Scene read the component's own members, the others the objects LoadView
  // sets under these names. Renaming either side means changing the other too.
  for (const auto& [name, bound] : std::initializer_list<std::pair<const char*, const char*>>{
           {"AdmiralHoldings", "{Scene.AdmiralHoldingsValue}"},
           {"FactionAll", "{FuncAdmiralCount.All}"},
           {"FactionElect", "{FuncAdmiralCount.Elect}"},
           {"FactionEnd", "{FuncAdmiralCount.End}"},
           {"BattlearkHoldings", "{Scene.BattlearkHoldingsValue}"},
           {"Small", "{ShipTypeCount.Small}"},
           {"Medium", "{ShipTypeCount.Medium}"},
           {"Large", "{ShipTypeCount.Large}"}}) {
    layout::BoundText(name, counts, {0, 0}, {700, 60}, bound, 24);
  }
  Node* buttons = layout::Column("Buttons", root, {400, 0}, {600, 900}, 20, {0, 0, 0, 75});
  constexpr engine::Vector2 kButton{260, 90};
  layout::Caption(layout::Button("UserIdCopy", buttons, {0, 0}, kButton, s, &ProfileScene::UserIdCopy), "IDコピー");
  layout::Caption(layout::Button("NameChange", buttons, {0, 0}, kButton, s, &ProfileScene::NameChangeDialogOpen), "名前変更");
  layout::Caption(layout::Button("Password", buttons, {0, 0}, kButton, s, &ProfileScene::PasswordDialogOpen), "引き継ぎ設定");
  layout::Caption(layout::Button("Favorite", buttons, {0, 0}, kButton, s, &ProfileScene::FavoriteCalderSettingConfirm),
                  "お気に入り設定");

  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  auto* rename = layout::Dialog("NameChangeDialog", dialogs, {layout::Call("変更する", s, &ProfileScene::DecisionName)});
  s->NameChangeDialog = rename;
  s->NameInputField = Field("NameInputField", rename->GetNode(), 100, false);
  s->NameInputField->onValueChanged.AddPersistentListener(s, &ProfileScene::OnNameChange);
  // The first button is the dialog's single action from the list above. OnNameChange disables it
  // for a blank name; the check keeps front() from being called on an empty list.
  if (!rename->Buttons.empty()) s->NameChangeDecisionButton = rename->Buttons.front().Get();

  auto* password = layout::Dialog("PasswordDialog", dialogs, {layout::Call("決定", s, &ProfileScene::DecisionPassword)});
  s->PasswordDialog = password;
  s->PasswordInputField = Field("PasswordInputField", password->GetNode(), 150, true);
  // The two fields are 90 high and 110 apart, from 150 to 40, which leaves a gap of 20.
  s->RePasswordInputField = Field("RePasswordInputField", password->GetNode(), 40, true);

  auto* backup = layout::Dialog("IdDialog", dialogs, {layout::Call("コピー", s, &ProfileScene::BackupIdCopy)});
  s->IdDialog = backup;
  s->BackupIdText = engine::Node::Create("BackupIdText", backup->GetNode())->AddComponent<engine::ui::Text>();
  // The component's Dialogs reference points to this node, not to the node named Dialogs that
  // holds the three dialogs above.
  s->Dialogs = layout::Rect("Boxes", root, {0, 0}, {1920, 1080});
  // Activated last, when the component's references are filled.
  root->SetActive(true);
  return root;
}

}  // namespace

// Nothing is built here; the tree comes into being when the scene manager runs the callback.
void RegisterProfileScene() {
  engine::SceneManager::RegisterScene(ProfileScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::admiral_room::profile
