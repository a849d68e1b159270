#include "engine/ui/content_dump.h"

#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/renderer.h"

namespace engine::ui {
namespace {

std::string Number(float value) {
  if (std::fabs(value - std::round(value)) < 0.0005f) return std::to_string(static_cast<long long>(std::round(value)));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  return text;
}

std::string Hex(Color c) {
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buffer;
}

// Line feeds and quotes written so that one element stays one line.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out + "\"";
}

// Where a picture was loaded from, else its name.
std::string AssetText(const media::Asset& asset) {
  if (!asset.Address().empty()) return asset.Address();
  return asset.Name().empty() ? "(unnamed)" : asset.Name();
}

bool HiddenByGroup(const Node& node) {
  for (const CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
    if (group->Enabled() && group->alpha <= 0.001f) return true;
  }
  return false;
}

bool Drawn(const Graphic* graphic) { return graphic->Enabled() && graphic->color.a > 0.001f; }

void Append(std::string& line, const std::string& part) {
  if (!line.empty()) line += ", ";
  line += part;
}

std::string Describe(const Node& node) {
  std::string line;
  for (const Text* text : node.GetComponents<Text>()) {
    if (!Drawn(text)) continue;
    Append(line, "text " + Quoted(text->text));
    if (!ColorsEqual(text->color, kWhite)) Append(line, "color " + Hex(text->color));
  }
  for (const TextMesh* mesh : node.GetComponents<TextMesh>()) {
    if (mesh->Enabled() && mesh->color.a > 0.001f) Append(line, "text " + Quoted(mesh->text));
  }
  for (const Image* image : node.GetComponents<Image>()) {
    if (!Drawn(image)) continue;
    if (!image->sprite) Append(line, "picture (none)");
    else Append(line, "picture " + AssetText(*image->sprite));
    if (image->type == Image::Type::Filled) Append(line, "fill " + Number(image->fillAmount));
    if (!ColorsEqual(image->color, kWhite)) Append(line, "color " + Hex(image->color));
  }
  for (const RawImage* raw : node.GetComponents<RawImage>()) {
    if (!Drawn(raw)) continue;
    if (!raw->texture) Append(line, "texture (none)");
    else Append(line, "texture " + AssetText(*raw->texture));
  }
  // Sprites drawn in the world (the battle's damage numbers): those with a sprite, as a world
  // renderer without one draws nothing and is no picture slot of the screen's.
  for (const SpriteRenderer* renderer : node.GetComponents<SpriteRenderer>()) {
    if (!renderer->Enabled() || renderer->color.a <= 0.001f || !renderer->sprite) continue;
    Append(line, "sprite " + AssetText(*renderer->sprite));
    if (!ColorsEqual(renderer->color, kWhite)) Append(line, "color " + Hex(renderer->color));
  }
  // A world surface: its material's main texture.
  for (const MeshRenderer* mesh : node.GetComponents<MeshRenderer>()) {
    const media::MaterialPtr material = mesh->sharedMaterial();
    const media::TexturePtr texture = material ? material->mainTexture() : nullptr;
    if (mesh->Enabled() && texture) Append(line, "mesh " + AssetText(*texture));
  }
  // A picture drawn turned about its vertical axis.
  if (!line.empty()) {
    bool flipped = node.LossyScale().x < 0;
    for (const SpriteRenderer* renderer : node.GetComponents<SpriteRenderer>()) flipped = flipped != renderer->flipX;
    if (flipped) Append(line, "mirrored");
  }
  for (const Slider* slider : node.GetComponents<Slider>()) {
    if (!slider->Enabled()) continue;
    Append(line, "slider " + Number(slider->Value()) + " [" + Number(slider->MinValue()) + ", " +
                     Number(slider->MaxValue()) + "]");
  }
  for (const Toggle* toggle : node.GetComponents<Toggle>()) {
    if (toggle->Enabled()) Append(line, std::string("toggle ") + (toggle->IsOn() ? "on" : "off"));
  }
  for (const InputField* field : node.GetComponents<InputField>()) {
    if (field->Enabled()) Append(line, "field " + Quoted(field->DisplayText()));
  }
  // Any other control is pressed: a button of the toolkit or of the game.
  for (const IControl* control : node.GetComponents<IControl>()) {
    const auto* component = dynamic_cast<const Component*>(control);
    if (!component || !component->Enabled() || dynamic_cast<const Slider*>(control) ||
        dynamic_cast<const Toggle*>(control) || dynamic_cast<const InputField*>(control) ||
        dynamic_cast<const Scrollbar*>(control))
      continue;
    Append(line, control->ShowsDisabled() ? "button (disabled)" : "button");
    break;
  }
  return line;
}

// A node's name, with "[i]" after it when earlier siblings bear the same name (rows of a list).
std::string NameInParent(const Node& node) {
  const Node* parent = node.Parent();
  if (!parent) return node.Name();
  int index = 0;
  bool shared = false;
  for (const Node* sibling : parent->Children()) {
    if (sibling == &node) continue;
    if (sibling->Name() != node.Name()) continue;
    shared = true;
  }
  if (!shared) return node.Name();
  for (const Node* sibling : parent->Children()) {
    if (sibling == &node) break;
    if (sibling->Name() == node.Name()) ++index;
  }
  return node.Name() + "[" + std::to_string(index) + "]";
}

void Dump(const Node& node, const std::string& path, std::vector<std::string>& out) {
  if (!node.ActiveInHierarchy() || HiddenByGroup(node)) return;
  // A row scrolled out of its mask is not seen; the rows of a list whose middle lies outside it
  // are. Nor is what lies wholly outside the screen (a panel parked off it).
  if (!MaskHiding(node, CentreOf(node)) && !WhollyOffScreen(node)) {
    if (std::string line = Describe(node); !line.empty()) out.push_back(path + ": " + line);
  }
  for (const Node* child : node.Children()) Dump(*child, path + "/" + NameInParent(*child), out);
}

}  // namespace

bool ShownToPlayer(const Node& node) {
  if (!node.ActiveInHierarchy()) return false;
  for (const Node* n = &node; n; n = n->Parent()) {
    if (HiddenByGroup(*n)) return false;
  }
  return MaskHiding(node, CentreOf(node)) == nullptr && !WhollyOffScreen(node);
}

std::vector<std::string> DumpContent(const Node& root) {
  std::vector<std::string> out;
  Dump(root, PathOf(&root), out);
  return out;
}

std::string DumpScene(const std::string& scene) {
  std::vector<Scene*> scenes;
  if (scene.empty()) {
    if (Scene* persistent = SceneManager::PersistentScene()) scenes.push_back(persistent);
  } else {
    for (Scene* s : SceneManager::LoadedScenes()) {
      if (s->Name() == scene) scenes.push_back(s);
    }
  }
  std::string text;
  for (Scene* s : scenes) {
    for (const Node* root : s->RootNodes()) {
      for (const std::string& line : DumpContent(*root)) text += line + "\n";
    }
  }
  return text;
}

}  // namespace engine::ui
