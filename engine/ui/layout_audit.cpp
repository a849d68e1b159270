#include "engine/ui/layout_audit.h"

#include <cctype>
#include <cmath>

#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/ui/control.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen.h"

namespace engine::ui {
namespace {

bool Named(const std::string& path, const Node& node, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name == node.Name()) return true;
    if (path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/') return true;
  }
  return false;
}

// "{Path.To.Value}" left in a text: a binding template that resolved nothing.
bool UnresolvedTemplate(const std::string& text) {
  const std::size_t open = text.find('{');
  if (open == std::string::npos) return false;
  const std::size_t close = text.find('}', open);
  if (close == std::string::npos || close == open + 1) return false;
  for (std::size_t i = open + 1; i < close; ++i) {
    const char c = text[i];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '*' || c == '_' || c == ':' || c == '-' ||
          c == '[' || c == ']'))
      return false;
  }
  return true;
}

// Why the node shows nothing that a screen means it to, "" when it does or is no display.
std::string NeverWritten(const Node& node) {
  for (const Text* text : node.GetComponents<Text>()) {
    if (!text->Enabled() || text->color.a <= 0.001f) continue;
    if (text->text.empty()) return "never written (empty text)";
    if (UnresolvedTemplate(text->text)) return "never written (unresolved " + text->text + ")";
  }
  if (!node.GetComponents<IControl>().empty()) return "";
  for (const Image* image : node.GetComponents<Image>()) {
    if (image->Enabled() && !image->sprite && ColorsEqual(image->color, kWhite)) return "never written (no picture)";
  }
  return "";
}

bool PressedControl(const IControl* control) {
  return !dynamic_cast<const Slider*>(control) && !dynamic_cast<const InputField*>(control) &&
         !dynamic_cast<const Scrollbar*>(control);
}

// True when the node or one below it shows a caption or a picture a player can see. Each node
// is judged at its own place: a strip whose middle lies beyond a mask may hold panels inside it.
bool ShowsCaptionOrPicture(const Node& node) {
  if (!node.ActiveInHierarchy()) return false;
  for (const Node* child : node.Children()) {
    if (ShowsCaptionOrPicture(*child)) return true;
  }
  if (!ShownToPlayer(node)) return false;
  for (const Text* text : node.GetComponents<Text>()) {
    if (text->Enabled() && text->color.a > 0.001f && !text->text.empty()) return true;
  }
  for (const TextMesh* mesh : node.GetComponents<TextMesh>()) {
    if (mesh->Enabled() && mesh->color.a > 0.001f && !mesh->text.empty()) return true;
  }
  for (const Image* image : node.GetComponents<Image>()) {
    if (image->Enabled() && image->color.a > 0.001f && image->sprite) return true;
  }
  for (const RawImage* raw : node.GetComponents<RawImage>()) {
    if (raw->Enabled() && raw->color.a > 0.001f && raw->texture) return true;
  }
  for (const SpriteRenderer* renderer : node.GetComponents<SpriteRenderer>()) {
    if (renderer->Enabled() && renderer->color.a > 0.001f && renderer->sprite) return true;
  }
  return false;
}

bool TakesHits(const Node& node) {
  for (const Graphic* graphic : node.GetComponents<Graphic>()) {
    if (graphic->Enabled() && graphic->raycastTarget) return true;
  }
  for (const Node* child : node.Children()) {
    if (child->ActiveInHierarchy() && TakesHits(*child)) return true;
  }
  return false;
}

// A canvas group above that refuses presses leaves the controls below it out on purpose.
bool RefusedByGroup(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent()) {
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (g->Enabled() && (!g->interactable || !g->blocksRaycasts)) return true;
    }
  }
  return false;
}

bool SpansScreen(const RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  return corners[0].x <= 0.5f && corners[0].y <= 0.5f && corners[2].x >= w - 0.5f && corners[2].y >= h - 0.5f;
}

// A button or toggle a player sees and can hit that shows neither a caption nor a picture.
bool Blank(const Node& node) {
  bool control = false;
  for (const IControl* c : node.GetComponents<IControl>()) {
    const auto* component = dynamic_cast<const Component*>(c);
    control = control || (component && component->Enabled() && PressedControl(c));
  }
  if (!control || !TakesHits(node) || ShowsCaptionOrPicture(node)) return false;
  const RectTransform* rect = node.GetRectTransform();
  return !rect || !SpansScreen(*rect);
}

// A control covered by something that spans the whole screen (a dialog's or the loading
// screen's blocker, a tutorial mask), or by what lies on such a blocker (the dialog's window),
// waits behind it on purpose.
bool UnderModal(const Node& node) {
  for (const Graphic* graphic : EventSystem::RaycastAll(CentreOf(node))) {
    const Node* hit = graphic->GetNode();
    if (HitBelongsTo(hit, &node)) return false;
    if (const RectTransform* rect = hit->GetRectTransform(); rect && SpansScreen(*rect)) return true;
  }
  return false;
}

// A backdrop spans the screen under its window: the player presses it beside the window, so
// it is reachable when the first hit near any corner of the screen is its own.
bool BackdropReachable(const Node& node) {
  const RectTransform* rect = node.GetRectTransform();
  if (!rect || !SpansScreen(*rect)) return false;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  for (Vector2 at : {Vector2{10, 10}, Vector2{w - 10, 10}, Vector2{10, h - 10}, Vector2{w - 10, h - 10}}) {
    if (const Node* hit = EventSystem::RaycastTop(at); hit && HitBelongsTo(hit, &node)) return true;
  }
  return false;
}

bool OnScreen(Vector2 at) {
  return at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(Screen::width()) && at.y < static_cast<float>(Screen::height());
}

// True when the node lies in the content of a scroll view around it.
bool InScrollContent(const Node& node) {
  for (const Node* n = node.Parent(); n; n = n->Parent()) {
    for (const ScrollRect* scroll : n->GetComponents<ScrollRect>()) {
      const RectTransform* content = scroll->content.Get();
      if (!scroll->Enabled() || !content) continue;
      for (const Node* up = node.Parent(); up; up = up->Parent())
        if (up == content->GetNode()) return true;
    }
  }
  return false;
}

// A row scrolled out of its viewport is hidden until the player scrolls to it. What a mask hides
// outside a scroll view's content (a bar beside the viewport) cannot be scrolled in, and a
// viewport that is itself off the screen hides nothing a player could scroll to.
bool ScrolledOut(const Node& node) {
  const Node* mask = MaskHiding(node, CentreOf(node));
  return mask && OnScreen(CentreOf(*mask)) && InScrollContent(node);
}

bool SameRect(const RectTransform& a, const RectTransform& b) {
  const auto ca = a.GetWorldCorners();
  const auto cb = b.GetWorldCorners();
  for (int i = 0; i < 4; ++i) {
    if (std::fabs(ca[i].x - cb[i].x) > 0.5f || std::fabs(ca[i].y - cb[i].y) > 0.5f) return false;
  }
  return true;
}

void Audit(const Node& node, const std::string& screen, const AuditOptions& options, std::vector<LayoutFault>& out) {
  if (!node.ActiveInHierarchy()) return;
  const std::string path = PathOf(&node);
  bool pressable = false;
  bool acts = false;
  bool layoutBuilt = false;
  for (IControl* control : node.GetComponents<IControl>()) {
    layoutBuilt = layoutBuilt || control->HasLayoutBuiltListener();
    auto* component = dynamic_cast<Component*>(control);
    if (!component || !component->Enabled() || !control->AcceptsPress()) continue;
    pressable = true;
    acts = acts || control->HasAction();
  }
  if (pressable && !RefusedByGroup(node)) {
    if (!ScrolledOut(node)) {
      std::string why = WhyUnreachable(&node);
      if (!why.empty() && !UnderModal(node) && !BackdropReachable(node)) out.push_back({screen, path, why});
    }
    if (!acts) out.push_back({screen, path, "no action"});
  }
  // A listener the layout's builder added at run time is missing from every copy of the control.
  if (layoutBuilt) out.push_back({screen, path, "run-time listener on a layout-built control"});
  if (options.displays && !Named(path, node, options.blank) && ShownToPlayer(node)) {
    if (std::string why = NeverWritten(node); !why.empty()) out.push_back({screen, path, why});
    if (Blank(node)) out.push_back({screen, path, "blank (no caption or picture)"});
  }
  if (options.animators) {
    for (const media::Animator* animator : node.GetComponents<media::Animator>()) {
      for (const std::string& lack : animator->Lacks()) out.push_back({screen, path, "animator lacks: " + lack});
    }
  }
  // Rows scrolled out of a view without a mask would still show and take presses.
  for (const ScrollRect* scroll : node.GetComponents<ScrollRect>()) {
    if (!scroll->Enabled()) continue;
    const RectTransform* view = scroll->ViewRect();
    const RectMask2D* mask = view ? view->GetNode()->GetComponent<RectMask2D>() : nullptr;
    if (!mask || !mask->Enabled()) out.push_back({screen, path, "scroll view without a mask on its viewport"});
  }
  // Rows copied from one template keep its name: two of them on one rectangle hide each other.
  const std::vector<Node*> children = node.Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const RectTransform* a = children[i]->GetRectTransform();
    if (!a || !children[i]->ActiveInHierarchy() || a->RectSize().x <= 0 || a->RectSize().y <= 0) continue;
    for (std::size_t j = 0; j < i; ++j) {
      const RectTransform* b = children[j]->GetRectTransform();
      if (!b || !children[j]->ActiveInHierarchy() || children[j]->Name() != children[i]->Name()) continue;
      if (SameRect(*a, *b)) {
        out.push_back({screen, PathOf(children[i]), "shares its rectangle with row " + std::to_string(j)});
        break;
      }
    }
  }
  for (const Node* child : children) Audit(*child, screen, options, out);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const LayoutFault& fault) {
  return out << fault.screen << ": " << fault.path << ": " << fault.reason;
}

std::string PathOf(const Node* node) {
  std::string path;
  for (const Node* n = node; n; n = n->Parent()) path = path.empty() ? n->Name() : n->Name() + "/" + path;
  return path;
}

Vector2 CentreOf(const Node& node) {
  const RectTransform* rect = node.GetRectTransform();
  if (!rect) return node.Position().XY();
  const auto corners = rect->GetWorldCorners();
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  const Camera* camera = nullptr;
  if (Canvas* canvas = node.GetComponentInParent<Canvas>()) {
    const Canvas* root = canvas->RootCanvas();
    if (root->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) camera = root->worldCamera;
  }
  return RectTransformUtility::WorldToScreenPoint(camera, centre);
}

bool WhollyOffScreen(const Node& node) {
  // What is drawn in the world is placed by its camera, which the tree does not say.
  const RectTransform* rect = node.GetRectTransform();
  if (!rect) return false;
  const auto corners = rect->GetWorldCorners();
  const Camera* camera = nullptr;
  if (Canvas* canvas = node.GetComponentInParent<Canvas>()) {
    const Canvas* root = canvas->RootCanvas();
    if (root->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) camera = root->worldCamera;
  }
  const Vector2 a = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const Vector2 b = RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float left = std::fmin(a.x, b.x), right = std::fmax(a.x, b.x);
  const float bottom = std::fmin(a.y, b.y), top = std::fmax(a.y, b.y);
  // A rectangle of no size is a point: off the screen only when that point is.
  if (right - left < 0.5f && top - bottom < 0.5f) return left < 0 || bottom < 0 || left > w || bottom > h;
  return right <= 0.5f || top <= 0.5f || left >= w - 0.5f || bottom >= h - 0.5f;
}

bool HitBelongsTo(const Node* hit, const Node* node) {
  if (!hit || !node) return false;
  for (const Node* n = hit; n; n = n->Parent())
    if (n == node) return true;
  for (const Node* n = node; n; n = n->Parent())
    if (n == hit) return true;
  return false;
}

std::string WhyUnreachable(const Node* node) {
  if (!node) return "not found";
  if (!node->ActiveInHierarchy()) return "inactive";
  const Vector2 at = CentreOf(*node);
  if (!OnScreen(at)) return "centre off the screen";
  if (const Node* mask = MaskHiding(*node, at)) return "hidden outside " + PathOf(mask);
  Node* hit = EventSystem::RaycastTop(at);
  if (!hit) return "nothing takes a hit at its centre";
  if (!HitBelongsTo(hit, node)) return "covered by " + PathOf(hit);
  return "";
}

std::vector<LayoutFault> AuditLayout(const Node& root, const AuditOptions& options) {
  std::vector<LayoutFault> out;
  Audit(root, root.Name(), options, out);
  return out;
}

std::vector<LayoutFault> AuditLayout(const AuditOptions& options) {
  std::vector<LayoutFault> out;
  std::vector<Scene*> scenes = SceneManager::LoadedScenes();
  if (Scene* persistent = SceneManager::PersistentScene()) scenes.push_back(persistent);
  for (Scene* scene : scenes) {
    for (Node* root : scene->RootNodes()) Audit(*root, root->Name(), options, out);
  }
  return out;
}

}  // namespace engine::ui
