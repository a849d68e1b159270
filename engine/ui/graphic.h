// Models of the UI toolkit's visual components: they hold what a screen would draw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"

namespace engine::ui {

// Named float and colour properties of a UI material.
class Material {
 public:
  std::string shader;
  std::vector<std::string> floatNames;
  std::vector<std::string> colorNames;

  bool HasProperty(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetColor(const std::string& name, Color value);
  Color GetColor(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, float>> _floats;
  std::vector<std::pair<std::string, Color>> _colors;
};

inline constexpr Color kWhite{1, 1, 1, 1};

// Colour comparison of the toolkit: component-wise within a tiny tolerance.
bool ColorsEqual(Color a, Color b);

class Graphic : public Component {
 public:
  Color color = kWhite;
  std::shared_ptr<Material> material;
};

class Image : public CloneableComponent<Image, Graphic> {
 public:
  engine::media::SpritePtr sprite;
  float fillAmount = 1;
};

class RawImage : public CloneableComponent<RawImage, Graphic> {
 public:
  engine::media::TexturePtr texture;
};

// A text; `richText` tells whether markup tags in `text` are interpreted.
class Text : public CloneableComponent<Text, Graphic> {
 public:
  std::string text;
  bool richText = true;
};

// Text drawn as a mesh in the world.
class TextMesh : public CloneableComponent<TextMesh> {
 public:
  std::string text;
  Color color = kWhite;
};

// An outline effect on a text or image.
class Outline : public CloneableComponent<Outline> {
 public:
  Color effectColor{0, 0, 0, 0.5f};
};

class SpriteRenderer : public CloneableComponent<SpriteRenderer> {
 public:
  Color color = kWhite;
  engine::media::SpritePtr sprite;
};

class ParticleSystem : public CloneableComponent<ParticleSystem> {
 public:
  Color startColor = kWhite;
};

// Alpha and interactivity of a subtree.
class CanvasGroup : public CloneableComponent<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
};

// Layout preferences of an element.
class LayoutElement : public CloneableComponent<LayoutElement> {
 public:
  Vector2 minSize;
  Vector2 preferredSize{-1, -1};
  Vector2 flexibleSize{-1, -1};
};

}  // namespace engine::ui
