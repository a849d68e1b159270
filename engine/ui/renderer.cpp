/*
 * Hands out a renderer's materials, either as shared pointers or as copies private to it. _own
 * runs parallel to _materials and must keep the same length, each flag telling whether that entry
 * is already a copy. OwnAt puts the copy into the list itself, so later reads of the shared
 * material return the copy too.
 */
#include "engine/ui/renderer.h"

namespace engine::ui {

using engine::media::Material;
using engine::media::MaterialPtr;

MaterialPtr Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (_materials.empty()) {
    _materials.push_back(std::move(material));
    _own.push_back(false);
    return;
  }
  _materials.front() = std::move(material);
  // Without this reset, material() could hand out the newly shared object itself, and changes
  // would reach other renderers.
  _own.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  _materials = std::move(materials);
  _own.assign(_materials.size(), false);
}

MaterialPtr Renderer::OwnAt(size_t index) {
  if (index >= _materials.size() || !_materials[index]) return nullptr;
  if (!_own[index]) {
    _materials[index] = std::make_shared<Material>(*_materials[index]);
    _own[index] = true;
  }
  return _materials[index];
}

MaterialPtr Renderer::material() { return OwnAt(0); }

std::vector<MaterialPtr> Renderer::materials() {
  std::vector<MaterialPtr> out;
  for (size_t i = 0; i < _materials.size(); ++i) out.push_back(OwnAt(i));
  return out;
}

}  // namespace engine::ui
