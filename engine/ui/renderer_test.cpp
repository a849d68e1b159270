/*
 * Follows one material shared by two renderers through copying, changing and sharing again, and
 * checks that a change to the copy stays out of the shared one. The world is reset before and
 * after, so the test starts from an empty world and leaves no nodes behind.
 */
#include "engine/ui/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

TEST(RendererTest, OwnMaterialIsCopiedOnceAndSharedStaysShared) {
  World::Reset();
  auto shared = std::make_shared<Material>();
  shared->SetFloat("_Speed", 2);
  auto* a = Node::Create("a")->AddComponent<MeshRenderer>();
  auto* b = Node::Create("b")->AddComponent<SpriteRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  auto own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);
  // The copy has replaced the shared pointer in this renderer's list.
  EXPECT_EQ(a->sharedMaterial(), own);
  own->SetFloat("_Speed", -2);
  EXPECT_EQ(shared->GetFloat("_Speed"), 2);
  EXPECT_EQ(b->sharedMaterial(), shared);
  // Setting a shared material again drops the copy.
  a->SetSharedMaterial(shared);
  EXPECT_EQ(a->sharedMaterial(), shared);
  EXPECT_EQ(Node::Create("c")->AddComponent<MeshRenderer>()->material(), nullptr);
  shared->SetTextureOffset("_MainTex", {0.5f, 0.25f});
  EXPECT_EQ(shared->GetTextureOffset("_MainTex").y, 0.25f);
  EXPECT_EQ(shared->GetTextureOffset("_Other").x, 0);
  World::Reset();
}

}  // namespace
}  // namespace engine::ui
