// The small behaviours of the unit views' content: the text damage label's two forms and its
// display, and the trigger relay reached by an animation event.
#include "scenes/battle/ships/damage_text_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "framework/frame_loop_fixture.h"

namespace kavro::scenes::battle::ships::damagetext {
namespace {

using engine::media::Animator;

class SmallBehavioursTest : public kavro::testing::FrameLoopTest {
 protected:
  // The controller is added last because its Awake looks up the text, group and animator on the
  // same node.
  static DamageTextController* Label(const std::string& name) {
    engine::Node* node = engine::Node::Create(name);
    node->AddComponent<engine::ui::Text>();
    node->AddComponent<engine::ui::CanvasGroup>();
    node->AddComponent<Animator>();
    return node->AddComponent<DamageTextController>();
  }
};

TEST_F(SmallBehavioursTest, TheDamageLabelsTwoFormsAndItsDisplay) {
  DamageTextController* first = Label("First");
  auto* group = first->GetNode()->GetComponent<engine::ui::CanvasGroup>();
  EXPECT_EQ(group->alpha, 0);
  // Raised by hand so that the next check proves the setter hides the label again, rather than
  // seeing the zero left by Awake.
  group->alpha = 1;
  const engine::Color outline{1, 0, 0, 1};
  first->SetDamageText("123", 123, 2, outline, true);
  EXPECT_EQ(group->alpha, 0);
  auto* text = first->GetNode()->GetComponent<engine::ui::Text>();
  EXPECT_EQ(text->text, "123");
  EXPECT_EQ(text->material->GetColor("_UnderlayColor"), outline);
  EXPECT_TRUE(first->Animator->GetBool("isCritical"));
  EXPECT_EQ(first->Animator->GetInteger("damage"), 123);
  EXPECT_EQ(first->Animator->GetInteger("team"), 2);

  // The second form sets no damage, team or critical, and remembers the label before it.
  DamageTextController* second = Label("Second");
  second->SetDamageText_("45", 45, 1, outline, true, true, 3, first);
  // True and 45 were passed in, yet both parameters still hold their defaults, which shows the
  // second form ignores them.
  EXPECT_FALSE(second->Animator->GetBool("isCritical"));
  EXPECT_EQ(second->Animator->GetInteger("damage"), 0);
  EXPECT_TRUE(second->Animator->GetBool("isLast"));
  EXPECT_EQ(second->Animator->GetInteger("hitType"), 3);
  second->StartDisplay();
  // The first label has not been displayed yet, so no timer of its own has run and it is still
  // there to be moved.
  EXPECT_TRUE(first->Animator->IsTriggerSet("move"));
  EXPECT_TRUE(second->Animator->IsTriggerSet("hit"));
  engine::Ref<engine::Node> node(second->GetNode());
  // 40 frames make about 667 ms, just under the 700 ms lifetime; the 4 frames after them bring the
  // total to about 733 ms, past it.
  Frames(40, 1.0 / 60);  // 0.67 s
  EXPECT_TRUE(node.Get());
  Frames(4, 1.0 / 60);
  EXPECT_FALSE(node.Get());
  // Without the label before: only its own.
  first->StartDisplay();
  EXPECT_TRUE(first->Animator->IsTriggerSet("hit"));
}

TEST_F(SmallBehavioursTest, TheTriggerRelayAnswersAnAnimationEvent) {
  using game::ships::TriggerRecieveScript;
  // Registered before the animator runs, since the event finds its method by name.
  TriggerRecieveScript::RegisterReflection();
  engine::Node* node = engine::Node::Create("Ship");
  auto* animator = node->AddComponent<Animator>();
  auto* relay = node->AddComponent<TriggerRecieveScript>();
  auto* a = engine::Node::Create("A")->AddComponent<Animator>();
  auto* b = engine::Node::Create("B")->AddComponent<Animator>();
  relay->SendAnimators = {engine::Ref<Animator>(a), engine::Ref<Animator>(b)};
  Animator::State fire{"Fire", 0.5f};
  // The event time is a fraction of the state's length: 0.5 of 0.5 s gives 0.25 s.
  fire.events.push_back({0.5f, "OnRecieveFire", std::string("Shot")});  // at 0.25 s
  animator->AddState(0, fire);
  animator->Update(0);
  // Stops at 0.2 s, short of the event; the next step reaches 0.3 s and crosses it, so both
  // animators must then hold the trigger.
  animator->Update(0.2f);
  EXPECT_FALSE(a->IsTriggerSet("Shot"));
  animator->Update(0.1f);
  EXPECT_TRUE(a->IsTriggerSet("Shot"));
  EXPECT_TRUE(b->IsTriggerSet("Shot"));
}

}  // namespace
}  // namespace kavro::scenes::battle::ships::damagetext
