#include "engine/ui/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

std::uint8_t Channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Color32 ToColor32(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

MeshBuilder::MeshBuilder(const Mesh& mesh) {
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    UIVertex v;
    v.position = mesh.vertices[i];
    if (i < mesh.normals.size()) v.normal = mesh.normals[i];
    if (i < mesh.tangents.size()) v.tangent = mesh.tangents[i];
    if (i < mesh.colors.size()) v.color = mesh.colors[i];
    Vector4* uv[4] = {&v.uv0, &v.uv1, &v.uv2, &v.uv3};
    for (int k = 0; k < 4; ++k) {
      if (i < mesh.uvs[k].size()) *uv[k] = mesh.uvs[k][i];
    }
    _vertices.push_back(v);
  }
  _indices = mesh.triangles;
}

void MeshBuilder::Clear() {
  _vertices.clear();
  _indices.clear();
}

UIVertex MeshBuilder::PopulateUIVertex(int i) const {
  if (i < 0 || i >= currentVertCount()) return {};
  return _vertices[i];
}

void MeshBuilder::SetUIVertex(const UIVertex& vertex, int i) {
  if (i < 0 || i >= currentVertCount()) return;
  _vertices[i] = vertex;
}

void MeshBuilder::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  _vertices.push_back(v);
}

void MeshBuilder::AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal,
                          Vector4 tangent) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  v.uv1 = uv1;
  v.normal = normal;
  v.tangent = tangent;
  _vertices.push_back(v);
}

void MeshBuilder::AddVert(const UIVertex& vertex) { _vertices.push_back(vertex); }

void MeshBuilder::AddTriangle(int a, int b, int c) {
  _indices.push_back(a);
  _indices.push_back(b);
  _indices.push_back(c);
}

void MeshBuilder::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  const int start = currentVertCount();
  for (const auto& v : quad) AddVert(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void MeshBuilder::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices) {
  const int start = currentVertCount();
  for (const auto& v : vertices) AddVert(v);
  for (int i : indices) _indices.push_back(start + i);
}

void MeshBuilder::AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices) {
  const int start = currentVertCount();
  const int whole = static_cast<int>(vertices.size()) / 3 * 3;
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.begin() + whole);
  _indices.reserve(_indices.size() + static_cast<std::size_t>(whole));
  for (int i = 0; i < whole; ++i) _indices.push_back(start + i);
}

void MeshBuilder::AddUIVertexTriangleStream(std::vector<UIVertex>&& vertices) {
  if (!_vertices.empty()) {
    AddUIVertexTriangleStream(static_cast<const std::vector<UIVertex>&>(vertices));
    return;
  }
  _vertices.swap(vertices);
  _vertices.resize(_vertices.size() / 3 * 3);
  vertices.clear();
  _indices.clear();
  _indices.reserve(_vertices.size());
  for (int i = 0; i < static_cast<int>(_vertices.size()); ++i) _indices.push_back(i);
}

void MeshBuilder::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(_indices.size());
  for (int i : _indices) stream.push_back(PopulateUIVertex(i));
}

void MeshBuilder::FillMesh(Mesh& mesh) const {
  // Cleared in place: a graphic rebuilt every frame keeps its buffers.
  const std::size_t count = _vertices.size();
  for (auto* list : {&mesh.vertices, &mesh.normals}) {
    list->clear();
    list->reserve(count);
  }
  mesh.tangents.clear();
  mesh.tangents.reserve(count);
  mesh.colors.clear();
  mesh.colors.reserve(count);
  for (auto& uv : mesh.uvs) {
    uv.clear();
    uv.reserve(count);
  }
  mesh.triangles.clear();
  mesh.triangles.reserve(_indices.size());
  for (const auto& v : _vertices) {
    mesh.vertices.push_back(v.position);
    mesh.normals.push_back(v.normal);
    mesh.tangents.push_back(v.tangent);
    mesh.colors.push_back(v.color);
    mesh.uvs[0].push_back(v.uv0);
    mesh.uvs[1].push_back(v.uv1);
    mesh.uvs[2].push_back(v.uv2);
    mesh.uvs[3].push_back(v.uv3);
  }
  // Indices that point at no vertex are dropped with their triangle.
  const int n = currentVertCount();
  for (std::size_t t = 0; t + 2 < _indices.size(); t += 3) {
    const int a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
  }
}

}  // namespace engine::ui
