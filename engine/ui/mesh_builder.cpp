/*
 * Collects UI vertices and triangle indices and hands them over as a Mesh. Vertex data sits in
 * parallel arrays, one per attribute, so a single index addresses the same vertex in each of them,
 * and every adder here grows them together. Indices live in a separate list and are stored
 * unchecked; they are tested against the vertex count only when FillMesh or MoveToMesh writes the
 * result. FillMesh copies and leaves the builder as it was, while MoveToMesh swaps the arrays out
 * and empties it.
 */
#include "engine/ui/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// The negated test also sends NaN to 0, and the upper test catches infinity, so lround only sees
// values between 0 and 1. For example, 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Color32 ToColor32(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

namespace {

// The attributes of one mesh array or another, in one place.
template <class F>
void ForEachArray(Mesh& m, F f) {
  f(m.vertices);
  f(m.normals);
  f(m.tangents);
  f(m.colors);
  for (auto& uv : m.uvs) f(uv);
}

// Grows `list` to `n` elements, the new ones `value`. resize(n, value) compiles to a far slower
// fill at -O3 than resize(n) and a fill of the new part.
template <class T>
void GrowFilled(std::vector<T>& list, std::size_t n, const T& value) {
  const std::size_t old = list.size();
  // Never shrinks: a list already at or past `n` is left alone.
  if (n <= old) return;
  list.resize(n);
  std::fill(list.begin() + static_cast<std::ptrdiff_t>(old), list.end(), value);
}

// The triangles of `indices` whose three indices point at one of `n` vertices.
void ValidTriangles(const std::vector<int>& indices, int n, std::vector<int>& out) {
  // `out` is emptied before `indices` is read, so the two must not be the same vector.
  out.clear();
  out.reserve(indices.size());
  // A trailing group of one or two indices is ignored: seven indices yield the triangles at 0 and
  // 3, and the seventh is dropped.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    out.insert(out.end(), {a, b, c});
  }
}

}  // namespace

MeshBuilder::MeshBuilder(const Mesh& mesh) {
  // Missing attributes read their defaults.
  const std::size_t n = mesh.vertices.size();
  const UIVertex d;
  auto copy = [n](auto& to, const auto& from, const auto& fallback) {
    // Position count rules: longer attribute arrays are cut to it and shorter ones padded. With
    // four vertices and two colours, the last two vertices become white.
    to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(n, from.size())));
    to.resize(n, fallback);
  };
  copy(_mesh.vertices, mesh.vertices, d.position);
  copy(_mesh.normals, mesh.normals, d.normal);
  copy(_mesh.tangents, mesh.tangents, d.tangent);
  copy(_mesh.colors, mesh.colors, d.color);
  copy(_mesh.uvs[0], mesh.uvs[0], d.uv0);
  copy(_mesh.uvs[1], mesh.uvs[1], d.uv1);
  copy(_mesh.uvs[2], mesh.uvs[2], d.uv2);
  copy(_mesh.uvs[3], mesh.uvs[3], d.uv3);
  _indices = mesh.triangles;
}

// The vectors keep their capacity, so refilling the builder need not allocate again.
void MeshBuilder::Clear() {
  ForEachArray(_mesh, [](auto& list) { list.clear(); });
  _indices.clear();
}

// Both arguments are total capacities, not additions to what is already held.
void MeshBuilder::Reserve(std::size_t vertices, std::size_t indices) {
  ForEachArray(_mesh, [vertices](auto& list) { list.reserve(vertices); });
  _indices.reserve(indices);
}

UIVertex MeshBuilder::PopulateUIVertex(int i) const {
  // Only the position count is tested, so the reads below rely on every attribute array having
  // that length.
  if (i < 0 || i >= currentVertCount()) return {};
  const auto k = static_cast<std::size_t>(i);
  UIVertex v;
  v.position = _mesh.vertices[k];
  v.normal = _mesh.normals[k];
  v.tangent = _mesh.tangents[k];
  v.color = _mesh.colors[k];
  v.uv0 = _mesh.uvs[0][k];
  v.uv1 = _mesh.uvs[1][k];
  v.uv2 = _mesh.uvs[2][k];
  v.uv3 = _mesh.uvs[3][k];
  return v;
}

void MeshBuilder::SetUIVertex(const UIVertex& vertex, int i) {
  if (i < 0 || i >= currentVertCount()) return;
  const auto k = static_cast<std::size_t>(i);
  _mesh.vertices[k] = vertex.position;
  _mesh.normals[k] = vertex.normal;
  _mesh.tangents[k] = vertex.tangent;
  _mesh.colors[k] = vertex.color;
  _mesh.uvs[0][k] = vertex.uv0;
  _mesh.uvs[1][k] = vertex.uv1;
  _mesh.uvs[2][k] = vertex.uv2;
  _mesh.uvs[3][k] = vertex.uv3;
}

void MeshBuilder::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  AddVert(v);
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
  AddVert(v);
}

void MeshBuilder::AddVert(const UIVertex& vertex) {
  _mesh.vertices.push_back(vertex.position);
  _mesh.normals.push_back(vertex.normal);
  _mesh.tangents.push_back(vertex.tangent);
  _mesh.colors.push_back(vertex.color);
  _mesh.uvs[0].push_back(vertex.uv0);
  _mesh.uvs[1].push_back(vertex.uv1);
  _mesh.uvs[2].push_back(vertex.uv2);
  _mesh.uvs[3].push_back(vertex.uv3);
}

// The vertices may be added after the triangle that names them, since nothing is checked here.
void MeshBuilder::AddTriangle(int a, int b, int c) {
  _indices.push_back(a);
  _indices.push_back(b);
  _indices.push_back(c);
}

int MeshBuilder::AppendQuads(int count) {
  const int start = currentVertCount();
  if (count <= 0) return start;
  const std::size_t n = static_cast<std::size_t>(start) + static_cast<std::size_t>(count) * 4;
  const UIVertex d;
  GrowFilled(_mesh.vertices, n, d.position);
  GrowFilled(_mesh.normals, n, d.normal);
  GrowFilled(_mesh.tangents, n, d.tangent);
  GrowFilled(_mesh.colors, n, d.color);
  // One default serves all four sets, as UIVertex initialises them alike.
  for (auto& uv : _mesh.uvs) GrowFilled(uv, n, d.uv0);
  const std::size_t first = _indices.size();
  _indices.resize(first + static_cast<std::size_t>(count) * 6);
  // Taken after the resize, which may move the buffer.
  int* index = _indices.data() + first;
  for (int q = 0; q < count; ++q, index += 6) {
    // With 8 vertices held and a count of 2, the second quad starts at 12 and gets the indices 12,
    // 13, 14, 14, 15, 12.
    const int v = start + q * 4;
    index[0] = v;
    index[1] = v + 1;
    index[2] = v + 2;
    index[3] = v + 2;
    index[4] = v + 3;
    index[5] = v;
  }
  return start;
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
  // Incoming indices count from the first vertex of this call: after 10 existing vertices, index 2
  // is stored as 12.
  for (int i : indices) _indices.push_back(start + i);
}

void MeshBuilder::AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices) {
  const int start = currentVertCount();
  // Rounds down to whole triangles: of 8 vertices, 6 are added.
  const int whole = static_cast<int>(vertices.size()) / 3 * 3;
  Reserve(_mesh.vertices.size() + static_cast<std::size_t>(whole), _indices.size() + static_cast<std::size_t>(whole));
  for (int i = 0; i < whole; ++i) AddVert(vertices[static_cast<std::size_t>(i)]);
  for (int i = 0; i < whole; ++i) _indices.push_back(start + i);
}

// Shared vertices are repeated, so a quad of four vertices yields six entries. An index without a
// vertex yields a default one, which keeps the stream as long as the index list.
void MeshBuilder::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(_indices.size());
  for (int i : _indices) stream.push_back(PopulateUIVertex(i));
}

std::vector<UIVertex> MeshBuilder::Vertices() const {
  std::vector<UIVertex> out;
  out.reserve(_mesh.vertices.size());
  for (int i = 0; i < currentVertCount(); ++i) out.push_back(PopulateUIVertex(i));
  return out;
}

void MeshBuilder::FillMesh(Mesh& mesh) const {
  // Assigned in place: a graphic rebuilt every frame keeps its buffers.
  mesh.vertices = _mesh.vertices;
  mesh.normals = _mesh.normals;
  mesh.tangents = _mesh.tangents;
  mesh.colors = _mesh.colors;
  mesh.uvs = _mesh.uvs;
  // Indices that point at no vertex are dropped with their triangle.
  ValidTriangles(_indices, currentVertCount(), mesh.triangles);
}

void MeshBuilder::MoveToMesh(Mesh& mesh) {
  mesh.vertices.swap(_mesh.vertices);
  mesh.normals.swap(_mesh.normals);
  mesh.tangents.swap(_mesh.tangents);
  mesh.colors.swap(_mesh.colors);
  for (int k = 0; k < 4; ++k) mesh.uvs[k].swap(_mesh.uvs[k]);
  // Counted on `mesh`, because after the swaps the builder holds the mesh's former vertices.
  ValidTriangles(_indices, static_cast<int>(mesh.vertices.size()), mesh.triangles);
  // Drops the mesh's former contents, which would otherwise look like vertices of the next build.
  Clear();
}

}  // namespace engine::ui
