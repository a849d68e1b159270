// Binders that colour a component from a colour template (an HTML colour text or a path to a
// colour), and the binder of material properties.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/data_binding.h"
#include "binding/text_binders.h"

namespace core::binder {

// "#" with 3, 4, 6 or 8 hexadecimal digits, or a colour name (any case).
std::optional<engine::Color> ParseHtmlColor(std::string_view text);

// Registers engine::Color with the member tables ("r", "g", "b", "a") so that colours can be
// published and read by path.
void RegisterColorType();

// The colour a template names: an HTML colour, else a colour at the path, else none.
std::optional<engine::Color> ResolveColor(const std::string& key, const engine::Node* node);

enum class ColorRegistration { Always, WhenFound };

// Shared steps of the colour binders.
template <class Self, class Target, ColorRegistration kRegistration>
class ColorBinderBase : public engine::CloneableComponent<Self, binding::DataBinder> {
 public:
  std::string Color;
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override {
    _target.Reset();
    return binding::DataBinder::ReleaseAsync();
  }

 protected:
  virtual void Apply(Target& target, engine::Color color) = 0;
  CachedComponent<Target> _target;
};

class ImageColorBinder : public ColorBinderBase<ImageColorBinder, engine::ui::Image, ColorRegistration::Always> {
 protected:
  void Apply(engine::ui::Image& image, engine::Color color) override { image.color = color; }
};

class RawImageColorBinder
    : public ColorBinderBase<RawImageColorBinder, engine::ui::RawImage, ColorRegistration::Always> {
 protected:
  void Apply(engine::ui::RawImage& image, engine::Color color) override { image.color = color; }
};

class TextColorBinder : public ColorBinderBase<TextColorBinder, engine::ui::Text, ColorRegistration::WhenFound> {
 protected:
  void Apply(engine::ui::Text& text, engine::Color color) override { text.color = color; }
};

class SpriteColorBinder
    : public ColorBinderBase<SpriteColorBinder, engine::ui::SpriteRenderer, ColorRegistration::Always> {
 public:
  bool ChangeAlpha = true;
  std::string Alpha;

 protected:
  // Throws engine::reflect::FormatError when the alpha text is not a number.
  void Apply(engine::ui::SpriteRenderer& renderer, engine::Color color) override;
};

class OutlineColorBinder
    : public ColorBinderBase<OutlineColorBinder, engine::ui::Text, ColorRegistration::WhenFound> {
 public:
  std::vector<engine::Ref<engine::ui::Outline>> Outlines;

 protected:
  void Apply(engine::ui::Text& text, engine::Color color) override;
 public:
  using RefFields = engine::RefFields<&OutlineColorBinder::Outlines>;
};

class ParticleSystemColorBinder
    : public ColorBinderBase<ParticleSystemColorBinder, engine::ui::ParticleSystem, ColorRegistration::WhenFound> {
 protected:
  void Apply(engine::ui::ParticleSystem& particles, engine::Color color) override { particles.startColor = color; }
};

class MaterialBinder : public engine::CloneableComponent<MaterialBinder, binding::DataBinder> {
 public:
  enum class PropertyType { Float = 0, Color = 1, Vector = 2, TexEnv = 3, None = 4 };
  struct ShaderProperty {
    MaterialBinder* _binder = nullptr;
    PropertyType Type = PropertyType::Float;
    std::string _name;
    std::string _value;
    void Init(MaterialBinder* binder) { _binder = binder; }
    void SetName(std::string name);
    void SetValue(std::string value);
  };

  MaterialBinder() = default;
  MaterialBinder(const MaterialBinder& other);

  bool UseImageMaterial = false;
  std::shared_ptr<engine::ui::Material> Material;
  bool initialized = false;
  std::vector<ShaderProperty> ShaderProperties{ShaderProperty{}};

  void Initialize();
  void Awake() override;
  // Throws engine::reflect::FormatError for a float that does not parse and
  // std::out_of_range for a property of type None.
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;
};

template <class Self, class Target, ColorRegistration kRegistration>
engine::Task<void> ColorBinderBase<Self, Target, kRegistration>::RebuildAsync() {
  const std::string key = binding::DataBinding::Template(Color, this);
  if constexpr (kRegistration == ColorRegistration::Always) binding::DataBinding::Register(key, this);
  std::optional<engine::Color> found = ParseHtmlColor(key);
  if (!found) {
    found = ResolveColor(key, this->GetNode());
    if (found && kRegistration == ColorRegistration::WhenFound) binding::DataBinding::Register(key, this);
  }
  if (Target* target = _target.Get(this)) Apply(*target, found.value_or(engine::Color{0, 0, 0, 0}));
  return engine::CompletedTask();
}

}  // namespace core::binder
