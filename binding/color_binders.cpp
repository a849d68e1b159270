/*
 * Turns colour text into engine colours and writes them to sprites, outlines and material
 * properties. Text is tried as a name or hexadecimal colour first, then as a path in the binding
 * store. The shared RebuildAsync in the header calls the Apply methods once the target component
 * is found, with transparent black when no colour was. MaterialBinder runs its own rebuild; its
 * properties point back to it, so Init must run before their setters can queue one.
 */
#include "binding/color_binders.h"

#include <array>
#include <stdexcept>

#include "base/parse.h"
#include "base/text.h"
#include "binding/data_binding.h"
#include "engine/reflect/reflect.h"

namespace core::binder {

using binding::DataBinding;

namespace {

struct Named {
  const char* name;
  engine::Color color;
};

// Channels are bytes scaled to 0..1, so 165 becomes about 0.647. As in HTML, lime is full green
// while green is 128 of 255.
constexpr std::array<Named, 22> kNames{{
    {"red", {1, 0, 0, 1}},           {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},          {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},        {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},       {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},         {"orange", {1, 165 / 255.0f, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"aqua", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
}};

float ParseAlpha(const std::string& text) {
  if (auto f = base::TryParseFloat(text)) return *f;
  throw engine::reflect::FormatError("\"" + text + "\" is not a number");
}

}  // namespace

// None sends the callers on to a path lookup. Without a leading "#" only names match, so "ff0000"
// gives none.
std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    for (const Named& n : kNames) {
      if (base::EqualsOrdinalIgnoreCase(text, n.name)) return n.color;
    }
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  // Checked ahead of channel(), which would otherwise compute with negative digit values.
  for (char c : digits) {
    if (base::HexDigitValue(c) < 0) return std::nullopt;
  }
  auto channel = [&](size_t i, size_t width) -> float {
    // A single digit counts as if doubled: "8" gives 8 * 17 = 136, the same as "88".
    if (width == 1) return static_cast<float>(base::HexDigitValue(digits[i]) * 17) / 255.0f;
    return static_cast<float>(base::HexDigitValue(digits[i]) * 16 + base::HexDigitValue(digits[i + 1])) / 255.0f;
  };
  switch (digits.size()) {
    case 3:
      return engine::Color{channel(0, 1), channel(1, 1), channel(2, 1), 1};
    case 4:
      return engine::Color{channel(0, 1), channel(1, 1), channel(2, 1), channel(3, 1)};
    case 6:
      return engine::Color{channel(0, 2), channel(2, 2), channel(4, 2), 1};
    case 8:
      return engine::Color{channel(0, 2), channel(2, 2), channel(4, 2), channel(6, 2)};
    default:
      return std::nullopt;
  }
}

void RegisterColorType() {
  static const bool once = [] {
    engine::reflect::Register<engine::Color>("Color")
        .Field("r", &engine::Color::r)
        .Field("g", &engine::Color::g)
        .Field("b", &engine::Color::b)
        .Field("a", &engine::Color::a);
    return true;
  }();
  (void)once;
}

std::optional<engine::Color> ResolveColor(const std::string& key, const engine::Node* node) {
  RegisterColorType();
  engine::reflect::Value v = DataBinding::GetValue(key, node);
  if (const auto* c = engine::reflect::As<engine::Color>(v)) return *c;
  return std::nullopt;
}

// The alpha comes from one of three places: the renderer's present alpha without ChangeAlpha, the
// Alpha template when it holds text, else the colour itself. "#ff000080" with Alpha "0.25" ends at
// 0.25, not 128/255.
void SpriteColorBinder::Apply(engine::ui::SpriteRenderer& renderer, engine::Color color) {
  float alpha = color.a;
  if (!ChangeAlpha) {
    alpha = renderer.color.a;
  } else if (!Alpha.empty()) {
    const std::string a = DataBinding::Template(Alpha, this);
    DataBinding::Register(a, this);
    alpha = ParseAlpha(a);
  }
  renderer.color = {color.r, color.g, color.b, alpha};
}

// The text is not touched, though the base calls this only when one is found. Each outline keeps
// its own alpha.
void OutlineColorBinder::Apply(engine::ui::Text&, engine::Color color) {
  for (const auto& ref : Outlines) {
    if (auto* outline = ref.Get()) outline->effectColor = {color.r, color.g, color.b, outline->effectColor.a};
  }
}

void MaterialBinder::ShaderProperty::SetName(std::string name) {
  _name = std::move(name);
  if (_binder) _binder->SetDirty(false);
}

void MaterialBinder::ShaderProperty::SetValue(std::string value) {
  _value = std::move(value);
  if (_binder) _binder->SetDirty(false);
}

MaterialBinder::MaterialBinder(const MaterialBinder& other)
    : CloneableComponent(other),
      UseImageMaterial(other.UseImageMaterial),
      Material(other.Material),
      initialized(other.initialized),
      ShaderProperties(other.ShaderProperties) {
  // The copied properties still point at `other`; without this their setters would queue the
  // original binder.
  for (ShaderProperty& p : ShaderProperties) p.Init(this);
}

void MaterialBinder::Initialize() {
  if (UseImageMaterial) {
    auto* image = GetComponent<engine::ui::Image>();
    Material = image ? image->material : nullptr;
  }
  // Leaving `initialized` false here lets the next Awake or rebuild try again.
  if (!Material || !Material->shader()) return;
  for (ShaderProperty& p : ShaderProperties) p.Init(this);
  initialized = true;
}

void MaterialBinder::Awake() {
  if (!initialized) Initialize();
}

// Not a coroutine, so a failed parse throws from the call itself; properties earlier in the list
// keep the values already set.
engine::Task<void> MaterialBinder::RebuildAsync() {
  if (!initialized) Initialize();
  if (!Material) return engine::CompletedTask();
  for (ShaderProperty& p : ShaderProperties) {
    const std::string name = DataBinding::Template(p._name, this);
    // Skipped before the value is read, so a property the material lacks neither registers a path
    // for its value nor throws.
    if (!Material->HasProperty(name)) continue;
    switch (p.Type) {
      case PropertyType::Vector:
      case PropertyType::TexEnv:
        break;
      case PropertyType::Color: {
        // A colour value is taken as a path just as it stands, while a float below is expanded as
        // a template, which registers its placeholders' paths.
        DataBinding::Register(p._value, this);
        std::optional<engine::Color> c = ParseHtmlColor(p._value);
        if (!c) c = ResolveColor(p._value, GetNode());
        Material->SetColor(name, c.value_or(engine::Color{0, 0, 0, 0}));
        break;
      }
      case PropertyType::Float:
        Material->SetFloat(name, ParseAlpha(DataBinding::Template(p._value, this)));
        break;
      default:
        throw std::out_of_range("shader property type");
    }
  }
  return engine::CompletedTask();
}

engine::Task<void> MaterialBinder::ReleaseAsync() {
  Material.reset();
  return DataBinder::ReleaseAsync();
}

}  // namespace core::binder
