/*
 * Checks how UnitPartsController picks, places, loads and releases the parts of a picture. The
 * fixture builds a small battleark by hand and registers sprites for two folders; Run then
 * initializes the picture and steps frames until the loads are done. The cases of a test share one
 * picture, so each run starts from what the previous one left, which shows whether old sprites,
 * places and visibility are replaced or kept.
 */
#include "scenes/battle/unit/unit_parts_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "framework/addressables_util.h"
#include "ui/effects/effects_test_support.h"

namespace kavro::scenes::battle::unit {
namespace {

using engine::Node;
using engine::ui::SpriteRenderer;
using kavro::addressable::AddressablesUtil;
using T = battle_system::TagType;

class UnitPartsTest : public kavro::testing::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    Node* node = Node::Create("Battleark");
    parts = node->AddComponent<UnitPartsController>();
    // Enters a new part in both lists of its size, and in the position list on request, in the
    // same way as the layout code does.
    auto add = [&](const char* name, auto& objects, auto& initial, bool positioned) {
      auto* r = Node::Create(name, node)->AddComponent<SpriteRenderer>();
      objects.emplace_back(r);
      initial.emplace_back(r->GetNode());
      if (positioned) parts->InitialPositionObjects.emplace_back(r->GetNode());
      return r;
    };
    add("Ship", parts->CommonObjects, parts->InitialCommonObjects, true);
    add("CannonC", parts->SmallObjects, parts->InitialSmallObjects, true);
    add("CannonA", parts->MediumObjects, parts->InitialMediumObjects, true);
    // Not positioned, and left out of the folders registered below, so this part stands for a
    // sprite that cannot be found.
    add("CannonB", parts->LargeObjects, parts->InitialLargeObjects, false);
    // An extra renderer that is never an initial object.
    Node::Create("Spare", node)->AddComponent<SpriteRenderer>();
    for (const char* folder : {"Battleark/B1/Battle/", "Battleark/Dummy/Battle/"}) {
      for (const char* part : {"Ship", "CannonC", "CannonA"}) {
        const std::string address = std::string(folder) + part + ".png";
        // The address is captured by value because the factory is kept in the catalog beyond this
        // turn of the loop.
        content.catalog->Add(address, engine::media::AssetType::Sprite, [address] {
          auto sprite = kavro::testing::ContentFixture::MakeSprite(2, 2, {1, 2, 3, 255});
          sprite->SetName(address);
          return sprite;
        });
      }
    }
  }
  void Run(const std::string& address, T size) {
    auto task = parts->Initialize(address, size);
    Frames(5, 0);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
  }
  // Follows the order in which the children were created, which is why the expected lists start
  // with "Ship".
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (Node* child : parts->GetNode()->Children()) {
      if (child->ActiveSelf()) out.push_back(child->Name());
    }
    return out;
  }
  float X(const char* part) const { return parts->GetNode()->Find(part)->LocalPosition().x; }
  std::string SpriteOf(const char* part) const {
    const auto& sprite = parts->GetNode()->Find(part)->GetComponent<SpriteRenderer>()->sprite;
    return sprite ? sprite->Name() : "none";
  }

  UnitPartsController* parts = nullptr;
};

TEST_F(UnitPartsTest, SizeChoosesPartsPositionsAndHeight) {
  // The cannon's x is compared even where CannonC is hidden, since placing does not depend on
  // visibility. The medium case after the small one also proves that the height goes back from
  // -1.1 to 0.
  struct Case {
    const char* name;
    std::string address;
    T size;
    std::vector<std::string> shown;
    float shipX;
    float cannonCX;
    float y;
  } cases[] = {
      {"small", "Battleark/B1/Battle/", T::ShiptypeS, {"Ship", "CannonC"}, -1.01f, 2.86f, -1.1f},
      {"medium", "Battleark/B1/Battle/", T::ShiptypeM, {"Ship", "CannonA"}, -1.21f, 4.15f, 0},
      {"large", "Battleark/B1/Battle/", T::ShiptypeL, {"Ship", "CannonB"}, -1.21f, 4.15f, 0},
      {"no size: common parts and medium places", "Battleark/B1/Battle/", T::Unknown, {"Ship"}, -1.21f, 4.15f, 0},
      {"an empty slot is medium", "Battleark/Dummy/Battle/", T::ShiptypeS, {"Ship", "CannonA"}, -1.21f, 4.15f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.address, c.size);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_FLOAT_EQ(X("Ship"), c.shipX);
    EXPECT_FLOAT_EQ(X("CannonC"), c.cannonCX);
    EXPECT_FLOAT_EQ(parts->GetNode()->LocalPosition().y, c.y);
    // Every part is loaded, whatever the size.
    EXPECT_EQ(SpriteOf("CannonA"), c.address + "CannonA.png");
    // Its load fails in both folders. The large case still shows the node, because Reset goes by
    // the lists and not by whether a sprite arrived.
    EXPECT_EQ(SpriteOf("CannonB"), "none");
  }
}

TEST_F(UnitPartsTest, AMissingProbeLoadsNothingAndKeepsTheSprites) {
  Run("Battleark/B1/Battle/", T::ShiptypeM);
  // Initialize stores the small size before the probe fails, so Reset shows CannonC, while the
  // height stays at the medium 0 instead of -1.1.
  Run("Battleark/Missing/Battle/", T::ShiptypeS);
  EXPECT_EQ(SpriteOf("Ship"), "Battleark/B1/Battle/Ship.png");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ship", "CannonC"}));  // Reset still ran
  EXPECT_FLOAT_EQ(parts->GetNode()->LocalPosition().y, 0);           // nothing placed
  // A folder without its probe sprite is an ordinary case and logs nothing.
  EXPECT_TRUE(content.CrashLog().empty());
}

TEST_F(UnitPartsTest, LoadsAreHeldUntilDestructionAndGivenBackOnceEach) {
  Run("Battleark/B1/Battle/", T::ShiptypeM);
  Run("Battleark/B1/Battle/", T::ShiptypeM);
  // A copy is needed: destroying the node clears the controller's list, and `parts` must not be
  // used after that. The copy also keeps the sprites alive for the last check.
  const auto loaded = parts->_loadedAddressables;
  // Probe and three found parts, twice.
  ASSERT_EQ(loaded.size(), 8u);
  // "Ship" is both the probe and a common part, so two runs load it 2 x 2 = 4 times. CannonB is
  // not found and adds no entry.
  EXPECT_EQ(AddressablesUtil::CountOf(loaded.front().get()), 4);  // the probed ship, twice per load
  engine::Object::DestroyImmediate(parts->GetNode());
  // The ship stands in the list four times, so four releases are needed to bring its count down
  // from 4.
  for (const auto& s : loaded) EXPECT_LE(AddressablesUtil::CountOf(s.get()), 0);
}

}  // namespace
}  // namespace kavro::scenes::battle::unit
