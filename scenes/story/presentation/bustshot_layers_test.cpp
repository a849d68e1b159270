// Slot composites read as pixels, the cross-fade's material values and the release of every
// picture a slot loads.
#include <gtest/gtest.h>

#include "engine/content/content_system.h"
#include "scenes/story/presentation/bustshot_test_support.h"

namespace adv {
namespace {

using engine::media::Pixel;
using kavro::addressable::AddressablesUtil;

class BustshotLayersTest : public testing::BustshotFixture {
 protected:
  // Composes `names` on a visible portrait at once.
  BustshotController* Compose(std::vector<std::string> names, int flip = 0) {
    // Each call reuses portrait 0, so a second Compose in a test replaces the first composite.
    BustshotController* slot = Portrait(0);
    auto a = Args(std::move(names));
    a.flipType = flip;
    ShowNow(slot, a);
    return slot;
  }
};

// Runs three compositions on one slot, so each also checks that the blend modes and size of the
// one before do not linger.
TEST_F(BustshotLayersTest, LayersAreDrawnInOrderWithTheirBlendsIntoOneComposite) {
  SetUpStage();
  AddPicture("tall", 6, 12, {0, 255, 0, 255});
  // "tall" is added after the stage is set up, unlike in the other tests, so the file list is
  // loaded again here.
  manager::ResourceManager::LoadAddressableFileList();
  // Base, an empty layer and a half-transparent face drawn over it with layer 2's material.
  BustshotController* slot = Compose({"base", "", "face"});
  ASSERT_TRUE(slot->Texture);
  EXPECT_EQ(slot->Texture->width(), 8);
  EXPECT_EQ(slot->Texture->height(), 10);
  EXPECT_EQ(slot->Texture->Name(), "base+face");
  EXPECT_EQ(slot->Image->texture, slot->Texture);
  EXPECT_EQ(slot->Materials[0], manager->BlitMaterial);
  // A plain upper layer has no material of its own; only a "*" gives it one.
  EXPECT_FALSE(slot->Materials[2]);
  Pixel p = At(slot, 3, 3);
  // The two halves add up to 255, and the tolerance of 1 lets either be rounded.
  EXPECT_NEAR(p.r, 127, 1);
  EXPECT_NEAR(p.b, 128, 1);
  EXPECT_EQ(slot->Material->GetInt(BustshotController::SrcFactor), 5);
  EXPECT_EQ(slot->Material->GetInt(BustshotController::DstFactor), 10);
  // A "*" overlay multiplies what lies below; a "*" base multiplies the slot onto the stage.
  slot = Compose({"*base", "*face"});
  EXPECT_EQ(slot->GetTextureFileName()[0], "base");
  EXPECT_EQ(slot->Materials[1], manager->MultiplyMaterial);
  p = At(slot, 3, 3);
  EXPECT_NEAR(p.r, 127, 1);
  // A product cannot add a channel that the base lacks, so zero blue tells multiplying from the
  // plain overlay, which gave about 128.
  EXPECT_EQ(p.b, 0);
  // The base's star shows up in the slot's own material, not in Materials[0].
  EXPECT_EQ(slot->Material->GetInt(BustshotController::SrcFactor), 0);
  EXPECT_EQ(slot->Material->GetInt(BustshotController::DstFactor), 3);
  // Sizes: the largest of each axis, every layer stretched to it.
  slot = Compose({"base", "tall"});
  EXPECT_EQ(slot->Texture->width(), 8);
  EXPECT_EQ(slot->Texture->height(), 12);
  // Opposite corners are both green, so the 6 wide picture was stretched over all 8 columns.
  EXPECT_EQ(At(slot, 0, 0), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(At(slot, 7, 11), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(slot->Size(), (engine::Vector2{8, 12}));
}

// Each picture is marked on one side only, so a mirror on the wrong axis or a missing one moves
// the mark away from the expected pixel.
TEST_F(BustshotLayersTest, FlipsMirrorTheComposite) {
  AddPicture("corner", 4, 4, {0, 0, 0, 255}, Pixel{0, 0, 0, 255}, Pixel{255, 0, 0, 255});
  AddPicture("top", 4, 4, {0, 0, 0, 255}, Pixel{0, 255, 0, 255});
  SetUpStage();
  struct Case {
    int flip;
    std::string name;
    int x, y;  // where the marked half lands
  };
  // Flip 1 moves the mark of "corner" from x = 0 to x = 3, flip 2 moves that of "top" from y = 3
  // to y = 0, and flip 3 does both.
  for (const Case& c : {Case{0, "corner", 0, 0}, Case{1, "corner", 3, 0}, Case{0, "top", 0, 3}, Case{2, "top", 0, 0},
                        Case{3, "corner", 3, 0}, Case{3, "top", 3, 0}}) {
    BustshotController* slot = Compose({c.name}, c.flip);
    const Pixel p = At(slot, c.x, c.y);
    // One mark is red and the other green, so the sum serves both pictures.
    EXPECT_EQ(p.r + p.g, 255) << c.flip << " " << c.name;
    // The diagonally opposite pixel must be unmarked, which rules out a composite filled with the
    // mark.
    const Pixel q = At(slot, 3 - c.x, 3 - c.y);
    EXPECT_EQ(q.r + q.g, 0) << c.flip << " " << c.name;
  }
}

TEST_F(BustshotLayersTest, StripsAndZoomInTheSlot) {
  AddPicture("sheet", 10, 4, {9, 9, 9, 255});
  SetUpStage();
  BustshotController* slot = Portrait(0);
  ShowNow(slot, Args(std::vector<std::string>{"base"}));
  // Pattern 1 of 4, counted from 0, is the second strip. The duration is 0 and the zoom 1.
  auto strip = slot->SetLayers(std::vector<std::string>{"sheet"}, 0, -1, -1, 1, 1, 4, false);
  Frames(1, testing::kSlotDt);
  ASSERT_TRUE(strip.IsCompleted());
  EXPECT_FLOAT_EQ(slot->Image->uvRect.x, 0.25f);
  EXPECT_FLOAT_EQ(slot->Image->uvRect.width, 0.25f);
  EXPECT_EQ(slot->Size(), (engine::Vector2{2, 4}));  // 10 / 4 = 2.5 rounds to even
  // Zoom 2 about the middle, then about the point (2, 1) from the top-left.
  engine::Forget(slot->SetLayers(std::vector<std::string>{"base"}, 0, -1, -1, 2, 0, 1, false));
  Frames(1, testing::kSlotDt);
  auto* image = slot->Image->GetNode()->GetRectTransform();
  EXPECT_EQ(image->Pivot(), (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(image->AnchorMin(), (engine::Vector2{0.5f, 0.5f}));
  // The zoom lives in the local scale alone; the rect keeps the picture's size.
  EXPECT_EQ(image->SizeDelta(), (engine::Vector2{8, 10}));
  EXPECT_EQ(slot->Image->GetNode()->LocalScale(), (engine::Vector3{2, 2, 1}));
  engine::Forget(slot->SetLayers(std::vector<std::string>{"base"}, 0, 2, 1, 3, 0, 1, false));
  Frames(1, testing::kSlotDt);
  // On the 8x10 picture, 2 / 8 = 0.25 from the left and 1 - 1 / 10 = 0.9 from the bottom.
  EXPECT_EQ(image->Pivot(), (engine::Vector2{0.25f, 0.9f}));
  EXPECT_EQ(image->AnchorMax(), (engine::Vector2{0.25f, 0.9f}));
}

TEST_F(BustshotLayersTest, ANewCompositeCrossFadesFromThePreviousOne) {
  AddPicture("tall", 6, 12, {0, 255, 0, 255});
  SetUpStage();
  BustshotController* slot = Compose({"base"});
  EXPECT_FLOAT_EQ(slot->CrossTime(), 1);
  EXPECT_FALSE(slot->TextureBack);  // duration 0: no back picture
  // Holds the old composite so that its destruction can still be checked after the slot lets go of
  // it.
  auto previous = slot->Texture;
  engine::Forget(slot->SetLayers(std::vector<std::string>{"tall"}, 0.5f, -1, -1, 1, 0, 1, false));
  // No frame has run since the call, so the composition finished inside it and the fade stands at
  // its start.
  EXPECT_EQ(slot->TextureBack, previous);
  EXPECT_EQ(slot->Material->GetTexture("_texback"), previous);
  EXPECT_FLOAT_EQ(slot->CrossTime(), 0);
  // New size over old: 6 / 8 = 0.75 and 12 / 10 = 1.2.
  EXPECT_EQ(slot->Material->GetVector("crossscale"), (engine::Vector4{0.75f, 1.2f, 0, 0}));
  EXPECT_EQ(slot->Material->GetVector("crosspivot"), (engine::Vector4{0.5f, 0, 0, 0}));
  std::vector<float> times;
  for (int i = 0; i < 14; ++i) {
    Frames(1, testing::kSlotDt);
    times.push_back(slot->CrossTime());
  }
  // The fade must not step back at any frame. The next two checks bound its middle loosely,
  // without fixing the curve.
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  EXPECT_GT(times[5], 0.2f);
  EXPECT_LT(times[5], 0.8f);
  EXPECT_FLOAT_EQ(slot->CrossTime(), 1);
  EXPECT_FALSE(slot->TextureBack);
  // The end of the fade destroys the old composite and resets the scale.
  EXPECT_TRUE(previous->IsDestroyed());
  EXPECT_EQ(slot->Material->GetVector("crossscale"), (engine::Vector4{1, 1, 0, 0}));
}

TEST_F(BustshotLayersTest, EveryPictureIsReleasedOnceAndCompositesAreDestroyedOnHide) {
  SetUpStage();
  BustshotController* slot = Compose({"base", "face"});
  EXPECT_EQ(Loaded(), 0);  // layer pictures go a frame after composition
  auto composite = slot->Texture;
  // Replaces the composite with a timed show, so the slot is hidden after a change of picture.
  ShowNow(slot, Args(std::vector<std::string>{"face"}, 0, 0, 0.5f), 2);
  EXPECT_EQ(Loaded(), 0);
  slot->Hide(true);
  // The first composite must be gone by now, whether the fade or the hide destroyed it.
  EXPECT_TRUE(composite->IsDestroyed());
  EXPECT_FALSE(slot->Texture);
  EXPECT_FALSE(slot->TextureBack);
  EXPECT_FALSE(slot->Image->texture);
  // A text-only show's clear picture is never released.
  auto text = Args(std::nullopt);
  text.isText = true;
  ShowNow(slot, text);
  // Without names the slot composes from ClearImage, so the composite takes its width.
  EXPECT_EQ(slot->OtherTexture, slot->ClearImage);
  EXPECT_EQ(slot->Texture->width(), slot->ClearImage->width());
  slot->Hide(true);
  EXPECT_FALSE(slot->ClearImage->IsDestroyed());
  EXPECT_EQ(Loaded(), 0);
}

TEST_F(BustshotLayersTest, MoreThanEightLayerNamesKeepTheFirstEight) {
  SetUpStage();
  // Nine names, one more than there are layers; index 7 below is the last one kept.
  BustshotController* slot = Compose({"base", "face", "face", "face", "face", "face", "face", "face", "face"});
  EXPECT_TRUE(CrashLogHas("only the first 8 of 9 layers are shown"));
  EXPECT_EQ(slot->GetTextureFileName()[7], "face");
  // Gives the end-of-frame release time to run before the count is read.
  Frames(2, testing::kSlotDt);
  EXPECT_EQ(Loaded(), 0);
}

TEST_F(BustshotLayersTest, ACancelledTimedChangeOverlappingAShowEndsWithTheShowsLayers) {
  AddPicture("smile", 8, 10, {0, 255, 0, 255});
  SetUpStage();
  BustshotController* slot = Compose({"base"});
  // The slow load keeps the change's composition waiting while the show's starts and takes a newer
  // ticket.
  engine::content::ContentSystem::SetLoadDelay("Adv/Bustshot/smile.png", 4);
  slot->ChangeLayersAtIntervals({{"base", "face"}, {"base", "smile"}}, 0, {0.5f, 1}, 2, false);
  // The show cancels the change: its last set starts composing (slowly) before the show's.
  auto a = Args(std::vector<std::string>{"face"});
  a.isSetX = a.isSetY = a.isSetZ = false;
  ShowNow(slot, a, 12);
  EXPECT_EQ(slot->GetTextureFileName()[0], "face");
  EXPECT_EQ(slot->Texture->Name(), "face");
  // "smile" is pure green, so any green here would mean the overtaken composition was drawn.
  EXPECT_EQ(At(slot, 0, 0).g, 0);
  // The overtaken composition must also release what it had loaded.
  EXPECT_EQ(Loaded(), 0);
}

}  // namespace
}  // namespace adv
