/*
 * Builds small UI trees in code and checks two readers of them: DumpContent, which turns what a
 * player sees into lines of text, and AuditLayout, which lists displays and controls that show
 * nothing. The tests place nodes under canvasNode and compare the result with a full, ordered
 * list, so a missing line, an extra line or a changed order fails. Nodes that must stay out of the
 * result matter as much as those in it. Many images have no sprite on purpose: the dump writes
 * them as "picture (none)" and the audit may report them.
 */
#include "engine/ui/content_dump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/renderer.h"
#include "engine/ui/ui_test_support.h"

namespace engine::ui {
namespace {

class ContentDumpTest : public testing::UITest {
 protected:
  // Returns the Text rather than its node, so a test can set the colour in the same statement or
  // reach the node through GetNode().
  Text* Label(Node* parent, const std::string& name, Vector2 at, std::string text) {
    auto* label = Box(parent, name, at, {200, 40})->AddComponent<Text>();
    label->text = std::move(text);
    return label;
  }
  // The dump writes a sprite's address, or its name when the address is empty. A sprite made in
  // memory with just a name is therefore enough for a predictable line.
  static media::SpritePtr Named(const std::string& name) {
    auto sprite = std::make_shared<media::Sprite>();
    sprite->SetName(name);
    return sprite;
  }
};

TEST_F(ContentDumpTest, WritesWhatAPlayerSeesInTreeOrder) {
  // The line feed and the quotes must come out escaped, as an element gets one line. Red is
  // written as #FF0000FF, while a white text would get no colour part.
  Label(canvasNode, "Title", {960, 1000}, "Shop\n\"sale\"")->color = Color{1, 0, 0, 1};
  Image* icon = Target(canvasNode, "Icon", {100, 100}, {64, 64});
  icon->sprite = Named("Icon/1001");
  // Without a sprite the gauge still gets a line. The fill is formatted as 0.250 and loses its
  // trailing zero, giving 0.25.
  Image* gauge = Target(canvasNode, "Gauge", {300, 100}, {200, 20});
  gauge->type = Image::Type::Filled;
  gauge->fillAmount = 0.25f;
  // The controls here sit on images without a sprite, so their expected lines have "picture
  // (none)" before the control's own part.
  auto* slider = Target(canvasNode, "Volume", {600, 100}, {200, 40})->GetNode()->AddComponent<Slider>();
  slider->SetValue(0.8f);
  Target(canvasNode, "Auto", {800, 100}, {60, 60})->GetNode()->AddComponent<Toggle>()->SetIsOn(true);
  Target(canvasNode, "Buy", {1000, 100}, {100, 60})->GetNode()->AddComponent<Button>()->interactable = false;
  Box(canvasNode, "Digit", {1200, 100}, {40, 40})->AddComponent<SpriteRenderer>()->sprite = Named("Battle/Digit7");
  // Rows that share a name are told apart by their place.
  Node* list = Box(canvasNode, "List", {960, 500}, {400, 400});
  list->AddComponent<RectMask2D>();
  // The index counts earlier siblings of the same name, shown or not. The scrolled-out row is
  // added last, so the two visible ones are [0] and [1]; added first, it would make them [1] and
  // [2].
  Label(list, "Row", {960, 600}, "first");
  Label(list, "Row", {960, 400}, "second");
  // Hidden: inactive, under a transparent group, scrolled out of the mask, a clear graphic.
  Label(list, "Row", {960, 900}, "scrolled out");
  Label(canvasNode, "Off", {100, 500}, "off")->GetNode()->SetActive(false);
  Node* faded = Box(canvasNode, "Faded", {300, 500}, {100, 100});
  // The dump turns back at a node whose enabled group has an alpha of 0.001 or less, so it does
  // not reach Inside.
  faded->AddComponent<CanvasGroup>()->alpha = 0;
  Label(faded, "Inside", {300, 500}, "faded");
  // A clear text adds nothing to its node's description, and a node with an empty description gets
  // no line.
  Label(canvasNode, "Clear", {500, 500}, "clear")->color.a = 0;
  // A panel parked wholly off the screen is not seen; one reaching into it is.
  Label(canvasNode, "Parked", {960, 1200}, "parked");
  Label(canvasNode, "Edge", {-50, 700}, "edge");

  EXPECT_EQ(DumpContent(*canvasNode), (std::vector<std::string>{
                                          "Canvas/Title: text \"Shop\\n\\\"sale\\\"\", color #FF0000FF",
                                          "Canvas/Icon: picture Icon/1001",
                                          "Canvas/Gauge: picture (none), fill 0.25",
                                          "Canvas/Volume: picture (none), slider 0.8 [0, 1]",
                                          "Canvas/Auto: picture (none), toggle on",
                                          "Canvas/Buy: picture (none), button (disabled)",
                                          "Canvas/Digit: sprite Battle/Digit7",
                                          "Canvas/List/Row[0]: text \"first\"",
                                          "Canvas/List/Row[1]: text \"second\"",
                                          "Canvas/Edge: text \"edge\"",
                                      }));
}

// A picture turned by a negative scale above it or by its own flip reads as mirrored; two turns
// undo each other. A surface shows its material's main texture.
TEST_F(ContentDumpTest, MirroredPicturesAndSurfaces) {
  Node* turned = Box(canvasNode, "Turned", {300, 300}, {100, 100});
  // The negative x scale is inherited, so both children below are turned. Turned itself draws
  // nothing and gets no line.
  turned->SetLocalScale({-1, 1, 1});
  Image* arrow = Target(turned, "Arrow", {300, 300}, {100, 100});
  arrow->sprite = Named("UI/Arrow");
  auto* flipped = Node::Create("Flipped", turned)->AddComponent<SpriteRenderer>();
  flipped->sprite = Named("Ship");
  // The sprite's own flip meets the inherited one and cancels it, so the expected line for Flipped
  // has no "mirrored".
  flipped->flipX = true;
  Label(canvasNode, "Upright", {900, 300}, "upright");
  auto material = std::make_shared<media::Material>();
  auto texture = std::make_shared<media::Texture2D>(2, 2);
  texture->SetName("Sea/Base.png");
  material->SetMainTexture(texture);
  Node::Create("Sea", canvasNode)->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  // A material without a main texture adds nothing, so Bare is missing from the expected list.
  Node::Create("Bare", canvasNode)->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<media::Material>());

  EXPECT_EQ(DumpContent(*canvasNode), (std::vector<std::string>{
                                          "Canvas/Turned/Arrow: picture UI/Arrow, mirrored",
                                          "Canvas/Turned/Flipped: sprite Ship",
                                          "Canvas/Upright: text \"upright\"",
                                          "Canvas/Sea: mesh Sea/Base.png",
                                      }));
}

// Sets empty displays beside near neighbours that must pass: an unresolved path in braces against
// plain text in braces, a white image without a sprite against a tinted one, an empty label
// against one listed in blank.
TEST_F(ContentDumpTest, TheAuditNamesShownDisplaysNothingWrites) {
  Label(canvasNode, "Empty", {100, 100}, "");
  Label(canvasNode, "Template", {300, 100}, "{Scene.Price}");
  Label(canvasNode, "Braces", {500, 100}, "{ not a path }");
  Label(canvasNode, "MeantBlank", {700, 100}, "");
  Target(canvasNode, "Face", {900, 100}, {100, 100});
  Target(canvasNode, "Shade", {1100, 100}, {100, 100})->color = Color{0, 0, 0, 0.5f};
  Target(canvasNode, "Icon", {1300, 100}, {100, 100})->sprite = Named("Icon/1");
  // The listener gives the button an action, so the audit without displays, at the end of the
  // test, finds nothing to report on it.
  Target(canvasNode, "Press", {1500, 100}, {100, 100})->GetNode()->AddComponent<Button>()->onClick.AddListener([] {});
  // This label and the next are empty too, but one is inactive and the other off the screen, so
  // neither is expected among the faults.
  Label(canvasNode, "Hidden", {1700, 100}, "")->GetNode()->SetActive(false);
  Label(canvasNode, "Parked", {960, 1300}, "");

  const auto faults = AuditLayout(*canvasNode, {.displays = true, .blank = {"MeantBlank"}});
  EXPECT_EQ(faults, (std::vector<LayoutFault>{
                        {"Canvas", "Canvas/Empty", "never written (empty text)"},
                        {"Canvas", "Canvas/Template", "never written (unresolved {Scene.Price})"},
                        {"Canvas", "Canvas/Face", "never written (no picture)"},
                        {"Canvas", "Canvas/Press", "blank (no caption or picture)"},
                    }));
  // Without the option the audit judges controls only.
  EXPECT_TRUE(AuditLayout(*canvasNode).empty());
}

// A control a player can hit must show what it is: a caption or a picture on it or under it.
TEST_F(ContentDumpTest, TheAuditNamesControlsWithNeitherCaptionNorPicture) {
  // Makes the image a button with an action and hands the image back, so that a case can go on to
  // tint it, give it a sprite or add children.
  auto press = [&](Image* graphic) {
    graphic->GetNode()->AddComponent<Button>()->onClick.AddListener([] {});
    return graphic;
  };
  press(Target(canvasNode, "Bare", {100, 100}, {100, 100}));
  // A colour alone does not count as a picture: Tinted is expected among the blank ones.
  press(Target(canvasNode, "Tinted", {300, 100}, {100, 100}))->color = Color{0, 0, 1, 1};
  Target(canvasNode, "Switch", {500, 100}, {100, 100})->GetNode()->AddComponent<Toggle>();
  Label(press(Target(canvasNode, "EmptyCaption", {700, 100}, {100, 100}))->GetNode(), "Label", {700, 100}, "");
  Label(press(Target(canvasNode, "Captioned", {900, 100}, {100, 100}))->GetNode(), "Label", {900, 100}, "OK");
  press(Target(canvasNode, "Pictured", {1100, 100}, {100, 100}))->sprite = Named("Button/Ok");
  Node* framed = press(Target(canvasNode, "Framed", {1300, 100}, {100, 100}))->GetNode();
  // The button's own image has no sprite; the picture on its child is what clears it.
  Target(framed, "Icon", {1300, 100}, {50, 50})->sprite = Named("Icon/Close");
  Node* hidden = press(Target(canvasNode, "HiddenCaption", {1500, 100}, {100, 100}))->GetNode();
  Label(hidden, "Label", {1500, 100}, "OK")->GetNode()->SetActive(false);
  // A masked strip of panels whose middle lies beyond the mask still shows the one inside it.
  Node* strip = press(Target(canvasNode, "Strip", {1500, 300}, {100, 100}))->GetNode();
  strip->AddComponent<RectMask2D>();
  // The mask spans x 1450 to 1550. Contents has its middle at 1600, outside it, while Name at 1500
  // is inside, so a search that stopped at Contents would report Strip as blank.
  Label(Box(strip, "Contents", {1600, 300}, {300, 100}), "Name", {1500, 300}, "Lv.1");
  // Presses beside a window; no hit area; meant blank.
  press(Target(canvasNode, "Backdrop", {960, 540}, {1920, 1080}))->color = Color{0, 0, 0, 0.5f};
  press(Target(canvasNode, "NoHits", {1700, 100}, {100, 100}))->raycastTarget = false;
  press(Target(canvasNode, "Spacer", {1700, 300}, {100, 100}));

  std::vector<std::string> blank;
  // The audit can give other reasons as well, so the comparison keeps just the faults whose reason
  // starts with "blank".
  for (const LayoutFault& fault : AuditLayout(*canvasNode, {.displays = true, .blank = {"Spacer"}})) {
    if (fault.reason.starts_with("blank")) blank.push_back(fault.path);
  }
  EXPECT_EQ(blank, (std::vector<std::string>{"Canvas/Bare", "Canvas/Tinted", "Canvas/Switch", "Canvas/EmptyCaption",
                                             "Canvas/HiddenCaption"}));
}

}  // namespace
}  // namespace engine::ui
