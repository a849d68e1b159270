// Meshes of UI graphics and the builder that graphics and mesh modifiers fill. A vertex holds a
// position, normal, tangent, 8-bit colour and four texture coordinate sets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace engine::ui {

struct UIVertex {
  Vector3 position;
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0, uv1, uv2, uv3;
  friend bool operator==(const UIVertex&, const UIVertex&) = default;

  static UIVertex Simple() { return {}; }
};

// 8-bit channels of a colour, each rounded and clamped to 0 to 255.
Color32 ToColor32(Color c);
Color ToColor(Color32 c);

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Color32> colors;
  std::array<std::vector<Vector4>, 4> uvs;
  std::vector<int> triangles;
  void Clear() { *this = Mesh(); }
};

// Holds its vertices as a mesh does, one array per attribute, so that a finished mesh can be
// handed over whole (MoveToMesh).
class MeshBuilder {
 public:
  MeshBuilder() = default;
  explicit MeshBuilder(const Mesh& mesh);

  void Clear();
  // Room for the vertices and indices about to be added.
  void Reserve(std::size_t vertices, std::size_t indices);
  int currentVertCount() const { return static_cast<int>(_mesh.vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(_indices.size()); }

  // Out-of-range indices read a default vertex and write nothing.
  UIVertex PopulateUIVertex(int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);

  void AddVert(Vector3 position, Color32 color, Vector4 uv0);
  void AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal, Vector4 tangent);
  void AddVert(const UIVertex& vertex);
  void AddTriangle(int a, int b, int c);
  // `count` quads of default vertices with triangles (0, 1, 2) and (2, 3, 0) each, to be filled
  // through VertexArrays; returns the first new vertex's index.
  int AppendQuads(int count);
  // Four vertices, two triangles (0, 1, 2) and (2, 3, 0).
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
  // Vertices with their own index list.
  void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
  // Every three vertices form a triangle (six per quad).
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices);
  // The triangles as a stream of three vertices each.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  void FillMesh(Mesh& mesh) const;
  // The same, taking the builder's arrays instead of copying them; the builder is left empty
  // (holding the mesh's old arrays for their capacity).
  void MoveToMesh(Mesh& mesh);

  std::vector<UIVertex> Vertices() const;
  // The vertex attributes, one array each, for edits in bulk; every array must keep the length
  // of `vertices` (the triangles array is not used).
  Mesh& VertexArrays() { return _mesh; }
  const std::vector<int>& Indices() const { return _indices; }

 private:
  // The vertices; its triangles stay empty (the indices are kept apart).
  Mesh _mesh;
  std::vector<int> _indices;
};

}  // namespace engine::ui
