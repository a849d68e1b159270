// The tool scenes: a canvas over the whole screen whose frames sit with their bottom-left
// corners at their anchored positions, each frame vertically centred, so that the rectangle a
// tool reads back for an element (left at the frame's x, bottom at the screen height minus the
// frame's height and y) is exactly its frame. Frames cut what their elements draw; their sizes
// are the sizes of the written pictures.
#include <algorithm>
#include <string>

#include "debug/tools/generate_icon.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/media/blur_shader.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_image.h"
#include "shell/layout_nodes.h"

namespace kavro::tools::generateicon {
namespace {

using engine::Node;
using engine::Vector2;

// Wide and tall enough for two blurred standing pictures side by side.
constexpr Vector2 kScreen{6144, 3072};

Node* Canvas(Node* root) {
  Node* ui = scenes::layout::Rect("Canvas", root, kScreen * 0.5f, kScreen);
  ui->AddComponent<engine::ui::Canvas>();
  return ui;
}

// A frame of `size` at x, and its element, anchored at the frame's centre.
template <class Element>
Element* Frame(Node* canvas, const std::string& name, float x, Vector2 size) {
  Node* frame = scenes::layout::Rect(name + "Frame", canvas, {x, (kScreen.y - size.y) / 2}, size);
  auto* rect = frame->GetRectTransform();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  frame->AddComponent<engine::ui::RectMask2D>();
  Node* node = scenes::layout::Rect(name, frame, {0, 0}, size);
  return node->AddComponent<Element>();
}

Node* Root(const char* name) {
  engine::ui::Screen::SetSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
  Node* root = Node::Create(name);
  root->AddComponent<GenerateIconScene>();
  return root;
}

void AdmiralIconLayout() {
  Node* root = Root("GenerateAdmiralIcon");
  Node* canvas = Canvas(root);
  auto* tool = Node::Create("Tool", root)->AddComponent<GenerateAdmiralIcon>();
  tool->Icon = Frame<engine::ui::Image>(canvas, "Icon", 0, {256, 256});
  tool->Card = Frame<engine::ui::Image>(canvas, "Card", 256, {512, 768});
  tool->CircleIcon = Frame<engine::ui::Image>(canvas, "CircleIcon", 768, {256, 256});
  tool->Thumbnail = Frame<engine::ui::Image>(canvas, "Thumbnail", 1024, {512, 256});
}

void BattlearkIconLayout() {
  Node* root = Root("GenerateBattlearkIcon");
  Node* canvas = Canvas(root);
  auto* tool = Node::Create("Tool", root)->AddComponent<GenerateBattlearkIcon>();
  tool->Icon = Frame<engine::ui::Image>(canvas, "Icon", 0, {256, 256});
}

template <class Tool>
void BlurLayout(const char* name) {
  Node* root = Root(name);
  Node* canvas = Canvas(root);
  auto* tool = Node::Create("Tool", root)->AddComponent<Tool>();
  tool->BlurShader = engine::media::Shader::Find(engine::media::kBlurShaderName);
  tool->Blur = Frame<engine::ui::RawImage>(canvas, "Blur", 0, {3072, 3072});
  tool->Outline = Frame<engine::ui::RawImage>(canvas, "Outline", 3072, {3072, 3072});
}

void Register(const char* name, void (*build)()) {
  const auto& names = engine::SceneManager::BuildSceneNames();
  if (std::find(names.begin(), names.end(), name) != names.end()) return;
  engine::SceneManager::RegisterScene(name, [build](engine::Scene&) { build(); });
}

}  // namespace

void RegisterGenerateIconScenes() {
  Register("GenerateAdmiralIcon", AdmiralIconLayout);
  Register("GenerateBattlearkIcon", BattlearkIconLayout);
  Register("GenerateAdmiralBlur", [] { BlurLayout<GenerateAdmiralBlur>("GenerateAdmiralBlur"); });
  Register("GenerateBattlearkBlur", [] { BlurLayout<GenerateBattlearkBlur>("GenerateBattlearkBlur"); });
}

}  // namespace kavro::tools::generateicon
