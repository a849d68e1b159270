/*
 * Finds shaders by name and keeps a material's values in one small list per value type, searched
 * by name. Shader lookup tries the built-in shaders first and then a process-wide registry.
 * Setters go through Put, which replaces or appends, and getters through the private Find, whose
 * null result they turn into a zero, default or null value. Each setter call counts as a write,
 * even when the value is unchanged.
 */
#include "engine/media/material.h"

#include <algorithm>
#include <map>

#include "engine/media/blur_shader.h"

namespace engine::media {
namespace {

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  return shaders;
}

// Returns the address of a static, so the pointer stays valid after the call. The blur shader is
// made on the first lookup of a name other than the blit shader's.
const std::shared_ptr<Shader>* BuiltIn(const std::string& name) {
  static const std::shared_ptr<Shader> blit = std::make_shared<Shader>("Addressable/Blit");
  static const std::shared_ptr<Shader> multiply = std::make_shared<Shader>("Addressable/Multiply");
  if (name == blit->Name()) return &blit;
  static const std::shared_ptr<Shader> blur = MakeBlurShader();
  if (name == multiply->Name()) return &multiply;
  if (name == blur->Name()) return &blur;
  return nullptr;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  // Built-in names win; the registry is asked only for other names.
  if (const auto* builtIn = BuiltIn(name)) return *builtIn;
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(const std::string& name, std::vector<std::string> properties) {
  auto shader = std::make_shared<Shader>(name, std::move(properties));
  // Only the registry entry changes: materials made with an earlier shader of this name keep that
  // one.
  Registry()[name] = shader;
  return shader;
}

void Shader::ResetRegistry() { Registry().clear(); }

bool Shader::Declares(const std::string& property) const {
  return std::find(_properties.begin(), _properties.end(), property) != _properties.end();
}

template <typename T>
void Material::Put(std::vector<Entry<T>>& list, const std::string& name, T value) {
  // Overwriting in place keeps each name once per list, so the first match in Find is the only
  // one.
  for (auto& e : list) {
    if (e.name == name) {
      e.value = std::move(value);
      return;
    }
  }
  list.push_back({name, std::move(value)});
}

template <typename T>
const T* Material::Find(const std::vector<Entry<T>>& list, const std::string& name) {
  for (const auto& e : list) {
    if (e.name == name) return &e.value;
  }
  return nullptr;
}

bool Material::HasProperty(const std::string& name) const {
  if (_shader && _shader->Declares(name)) return true;
  // A texture set to null still counts, since Find returns the entry's address. Offsets do not
  // count.
  return Find(_floats, name) || Find(_ints, name) || Find(_colors, name) || Find(_vectors, name) ||
         Find(_textures, name);
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
  ++_writes;
  Put(_offsets, name, offset);
}
Vector2 Material::GetTextureOffset(const std::string& name) const {
  const Vector2* v = Find(_offsets, name);
  return v ? *v : Vector2{};
}

void Material::SetFloat(const std::string& name, float value) {
  ++_writes;
  Put(_floats, name, value);
}
float Material::GetFloat(const std::string& name) const {
  const float* v = Find(_floats, name);
  return v ? *v : 0.0f;
}
void Material::SetInt(const std::string& name, int value) {
  ++_writes;
  Put(_ints, name, value);
}
int Material::GetInt(const std::string& name) const {
  const int* v = Find(_ints, name);
  return v ? *v : 0;
}
void Material::SetColor(const std::string& name, Color value) {
  ++_writes;
  Put(_colors, name, value);
}
Color Material::GetColor(const std::string& name) const {
  const Color* v = Find(_colors, name);
  return v ? *v : Color{};
}
void Material::SetVector(const std::string& name, Vector4 value) {
  ++_writes;
  Put(_vectors, name, value);
}
Vector4 Material::GetVector(const std::string& name) const {
  const Vector4* v = Find(_vectors, name);
  return v ? *v : Vector4{};
}
void Material::SetTexture(const std::string& name, TexturePtr value) {
  ++_writes;
  Put(_textures, name, std::move(value));
}
TexturePtr Material::GetTexture(const std::string& name) const {
  const TexturePtr* v = Find(_textures, name);
  return v ? *v : nullptr;
}

}  // namespace engine::media
