// Shaders and materials. A shader is found by name and declares the properties it reads; a
// material is a named set of property values (float, int, colour, vector, texture) for one
// shader. Nothing is drawn here: effects set the values and tests read them back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/media/asset.h"
#include "engine/media/texture.h"

namespace engine::media {

class Material;

class Shader {
 public:
  // A shader's CPU image function: draws `source` into `target` with the material's values.
  using ImageFunction = std::function<void(const Texture& source, RenderTexture& target, const Material& material)>;

  explicit Shader(std::string name, std::vector<std::string> properties = {})
      : _name(std::move(name)), _properties(std::move(properties)) {}

  // The shader registered under `name` (the blit and multiply shaders always are); null when
  // none is.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Makes `Find(name)` answer a shader declaring `properties`; replaces an earlier one.
  static std::shared_ptr<Shader> Register(const std::string& name, std::vector<std::string> properties = {});
  // Forgets registered shaders but the built-in ones (tests).
  static void ResetRegistry();

  const std::string& Name() const { return _name; }
  const std::vector<std::string>& Properties() const { return _properties; }
  bool Declares(const std::string& property) const;
  const ImageFunction& imageFunction() const { return _image; }
  void SetImageFunction(ImageFunction image) { _image = std::move(image); }

 private:
  ImageFunction _image;
  std::string _name;
  std::vector<std::string> _properties;
};

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}
  // A copy of `other`'s shader and values (a new material object).
  Material(const Material& other) = default;
  // Not assignable, as no engine object is.
  Material& operator=(const Material& other) = delete;

  AssetType Type() const override { return AssetType::Material; }
  const std::shared_ptr<Shader>& shader() const { return _shader; }
  void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }

  // True when the shader declares the property or a value was set for it.
  bool HasProperty(const std::string& name) const;

  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int value);
  int GetInt(const std::string& name) const;
  void SetColor(const std::string& name, Color value);
  Color GetColor(const std::string& name) const;
  void SetVector(const std::string& name, Vector4 value);
  Vector4 GetVector(const std::string& name) const;
  void SetTexture(const std::string& name, TexturePtr value);
  TexturePtr GetTexture(const std::string& name) const;

  // Offset of a texture property's coordinates (0, 0 until set).
  void SetTextureOffset(const std::string& name, Vector2 offset);
  Vector2 GetTextureOffset(const std::string& name) const;

  // The main colour ("_Color") and main texture ("_MainTex").
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr value) { SetTexture("_MainTex", std::move(value)); }

  // How many values were written, by any setter (tests read whether an effect sent again).
  int WriteCount() const { return _writes; }

 private:
  template <typename T>
  struct Entry {
    std::string name;
    T value;
  };
  template <typename T>
  static void Put(std::vector<Entry<T>>& list, const std::string& name, T value);
  template <typename T>
  static const T* Find(const std::vector<Entry<T>>& list, const std::string& name);

  std::shared_ptr<Shader> _shader;
  std::vector<Entry<float>> _floats;
  std::vector<Entry<int>> _ints;
  std::vector<Entry<Color>> _colors;
  std::vector<Entry<Vector4>> _vectors;
  std::vector<Entry<TexturePtr>> _textures;
  std::vector<Entry<Vector2>> _offsets;
  int _writes = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::media
