/*
 * Runs binders through rebuild passes against a test store and checks what they leave in their
 * components. Tests typically build a node with a component and a binder, publish data and call
 * Pass(); where a second change follows, LastLateUpdate() ends the frame in between. The slider,
 * input field and select tests also act as the user and check what reaches the store. The last
 * tests treat colour, sprite and material binders the same way.
 */
#include "binding/text_binders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/log.h"
#include "binding/binding_test_support.h"
#include "binding/color_binders.h"

namespace core::binder {
namespace {

using binding::DataBinding;
using binding::testing::BindingTest;
using engine::reflect::Value;

class BinderTest : public BindingTest {
 protected:
  template <class T>
  T* Make(engine::Node* parent = nullptr) {
    // The ActiveBinder test expects this node name at the end of a logged message.
    engine::Node* node = engine::Node::Create("Item", parent);
    return node->AddComponent<T>();
  }
};

TEST_F(BinderTest, TextBinderFollowsItsTemplate) {
  auto user = PublishUser();
  engine::Node* node = engine::Node::Create("Label");
  auto* text = node->AddComponent<engine::ui::Text>();
  auto* binder = node->AddComponent<TextBinder>();
  binder->SetTemplateText("Stamina {User.Profile.Stamina}");
  Pass();
  EXPECT_EQ(text->text, "Stamina 42");

  DataBinding::LastLateUpdate();
  user->Profile->Stamina = 43;
  // The binder reads User.Profile.Stamina, while the notification names its parent: a change
  // reported higher up must reach binders below it.
  DataBinding::Notify("User.Profile");
  Pass();
  EXPECT_EQ(text->text, "Stamina 43");
}

// Parsed templates and remembered lookups must not outlive what they were made from.
TEST_F(BinderTest, TextBinderFollowsTemplateChangesDroppedCachesAndNewRootTypes) {
  auto user = PublishUser();
  engine::Node* node = engine::Node::Create("Label");
  auto* text = node->AddComponent<engine::ui::Text>();
  auto* binder = node->AddComponent<TextBinder>();
  binder->SetTemplateText("Hp {User.Units.0.Hp}");
  Pass();
  EXPECT_EQ(text->text, "Hp 10");

  DataBinding::LastLateUpdate();
  DataBinding::Release();  // frees the cached paths; the user is preserved
  // A plain member write tells the store nothing, so the Notify that follows is needed to queue
  // the binder.
  user->Units[0]->Hp = 11;
  DataBinding::Notify("User.Units");
  Pass();
  EXPECT_EQ(text->text, "Hp 11");

  DataBinding::LastLateUpdate();
  binder->SetTemplateText("Id {User.Units.1.Id}");
  Pass();
  EXPECT_EQ(text->text, "Id 1002");

  DataBinding::LastLateUpdate();
  // The template names a root that does not exist yet; publishing it on the next line has to be
  // enough for the pass to show it.
  binder->SetTemplateText("{Thing.Id}");
  DataBinding::Set("Thing", user->Units[2]);
  Pass();
  EXPECT_EQ(text->text, "1003");

  DataBinding::LastLateUpdate();
  user->Texts->texts["Id"] = "label";
  // The path stays "Thing.Id" while the root changes type, so a member lookup remembered for the
  // former object would give a wrong answer.
  DataBinding::Set("Thing", user->Texts);  // no Id member: the text indexer answers
  Pass();
  EXPECT_EQ(text->text, "label");
}

// Runs `action` when rebuilt: a rebuild with side effects on the binders queued after it.
class PassHook : public engine::CloneableComponent<PassHook, binding::DataBinder> {
 public:
  std::function<void()> action;
  engine::Task<void> RebuildAsync() override {
    if (action) action();
    return engine::CompletedTask();
  }
};

// A pass reads ahead of the binder it rebuilds: binders, components and nodes destroyed by an
// earlier rebuild of the same pass are skipped, and dropped caches or registrations are read
// afresh.
TEST_F(BinderTest, APassSkipsWhatAnEarlierRebuildDestroysAndReadsDroppedStateAfresh) {
  // Both rounds run the same steps. Release keeps the published user, whereas Reset drops it, so
  // the surviving labels end up with different texts.
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "store reset" : "cache released");
    engine::World::Reset();
    DataBinding::Reset();
    auto user = PublishUser();
    engine::Node* root = engine::Node::Create("Root");
    auto* hook = Make<PassHook>(root);
    std::vector<TextBinder*> binders;
    std::vector<engine::ui::Text*> texts;
    // The labels cycle through three units: label 4 reads unit 1, since 4 % 3 is 1, and shows 20.
    for (int i = 0; i < 16; ++i) {
      engine::Node* node = engine::Node::Create("Label", root);
      texts.push_back(node->AddComponent<engine::ui::Text>());
      binders.push_back(node->AddComponent<TextBinder>());
      binders.back()->SetTemplateText("Hp {User.Units." + std::to_string(i % 3) + ".Hp}");
    }
    Pass();
    ASSERT_EQ(texts[4]->text, "Hp 20");
    DataBinding::LastLateUpdate();

    hook->action = [&] {
      // Three kinds of loss: label 0 loses only its binder, label 2 only its text component, and
      // label 9 its whole node.
      engine::Object::DestroyImmediate(binders[0]);
      engine::Object::DestroyImmediate(texts[2]);
      engine::Object::DestroyImmediate(binders[9]->GetNode());
      // Changed in the middle of the pass, after the labels were queued, so the later rebuilds
      // must read 99 and not an earlier 20.
      user->Units[1]->Hp = 99;
      if (reset) {
        DataBinding::Reset();  // a new registration tree and cache, nothing published
      } else {
        DataBinding::Release();  // frees the cached values; the user is preserved
      }
    };
    // The hook has to be dirty before Notify queues the labels; otherwise they would be rebuilt
    // before anything is destroyed.
    hook->SetDirty(false);  // queued first
    DataBinding::Notify("User.Units");
    Pass();

    // Only labels that kept all their parts are checked. Labels 1, 4 and 13 read unit 1 and show
    // 99, label 3 shows 10 and label 5 shows 30. After a reset nothing is published, so the
    // placeholder expands to nothing.
    for (int i : {1, 3, 4, 5, 13, 15}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(texts[i]->text, reset ? "Hp " : "Hp " + std::to_string(i % 3 == 1 ? 99 : 10 * (i % 3 + 1)));
    }
    // The action captures this round's locals by reference, so it is dropped before they go out of
    // scope.
    hook->action = nullptr;
  }
}

TEST_F(BinderTest, ValueBinderShowsTextFormThroughAFilter) {
  PublishUser();
  engine::Node* node = engine::Node::Create("Label");
  auto* text = node->AddComponent<engine::ui::Text>();
  auto* binder = node->AddComponent<ValueBinder>();
  // A member that does not exist reads as empty text, not as an error.
  binder->_value = "User.Profile.Missing";
  Pass();
  EXPECT_EQ(text->text, "");
  ValueBinder::RegisterFilter("bracket", [](const std::string& s) { return "[" + s + "]"; });
  // Setting the filter field does not mark the binder dirty; the SetValue call after it does.
  binder->_filter = "bracket";
  binder->SetValue("User.Units.0.Hp");
  DataBinding::LastLateUpdate();
  Pass();
  EXPECT_EQ(text->text, "[10]");
  // The filter map is static and outlives this test, so the entry is removed for the tests that
  // follow.
  ValueBinder::UnregisterFilter("bracket");
}

TEST_F(BinderTest, FillAmountIsClampedAndEmptyForAnEmptyRange) {
  struct Case {
    float min, max;
    std::string value;
    float fill;
  };
  // In order: inside the range, an empty range, above the maximum, and below the minimum, where (5
  // - 10) / 10 gives -0.5 and is clamped to 0. The values are literals, so nothing is published.
  const std::vector<Case> cases = {{0, 1, "0.25", 0.25f}, {0, 0, "0.5", 0}, {0, 1, "3", 1}, {10, 20, "5", 0}};
  for (const Case& c : cases) {
    auto* binder = Make<ImageFillAmountBinder>();
    // Added after the binder, which works because the image is looked up only when the rebuild
    // needs it.
    auto* image = binder->GetNode()->AddComponent<engine::ui::Image>();
    binder->Min = c.min;
    binder->Max = c.max;
    binder->Value = c.value;
    Pass();
    EXPECT_FLOAT_EQ(image->fillAmount, c.fill) << c.value;
    DataBinding::LastLateUpdate();
  }
}

TEST_F(BinderTest, SliderWithAScaleWritesBackDividedAndNeverRunsAway) {
  DataBinding::Set("Volume", Value(0.5));
  DataBinding::Set("Scale", Value(10));
  engine::Node* node = engine::Node::Create("Slider");
  node->SetActive(false);  // set up like a layout: settings first, then awake
  auto* slider = node->AddComponent<engine::ui::Slider>();
  auto* binder = node->AddComponent<SliderBinder>();
  binder->_minValue = "0";
  binder->_maxValue = "100";
  binder->_value = "Volume";
  binder->_scale = "Scale";
  node->SetActive(true);
  // Several frames show that the value settles. If the displayed 5 were written back undivided,
  // the next frame would show 50, and so on.
  for (int frame = 0; frame < 3; ++frame) {
    Pass();
    DataBinding::LastLateUpdate();
  }
  // 0.5 times the scale of 10.
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  EXPECT_EQ(DataBinding::GetValue<float>("Volume"), 0.5f);

  slider->SetValue(8);  // the user moves it
  // The move is written back during SetValue, without waiting for a pass: 8 / 10 is 0.8.
  EXPECT_FLOAT_EQ(DataBinding::GetValue<float>("Volume"), 0.8f);
  for (int frame = 0; frame < 3; ++frame) {
    Pass();
    DataBinding::LastLateUpdate();
  }
  EXPECT_FLOAT_EQ(slider->Value(), 8);
  EXPECT_FLOAT_EQ(DataBinding::GetValue<float>("Volume"), 0.8f);

  DataBinding::Set("Scale", Value(0));
  // No pass runs after the scale changes, so this also shows that the scale is read at the time of
  // the move.
  slider->SetValue(3);  // a zero scale writes nothing back
  EXPECT_FLOAT_EQ(DataBinding::GetValue<float>("Volume"), 0.8f);

  // A usable scale is put back first; otherwise the zero scale alone would explain why the
  // destroyed binder writes nothing.
  DataBinding::Set("Scale", Value(10));
  engine::Object::DestroyImmediate(binder);  // the slider outlives its binder: writes nothing
  slider->SetValue(9);
  EXPECT_FLOAT_EQ(DataBinding::GetValue<float>("Volume"), 0.8f);
}

TEST_F(BinderTest, InputFieldWritesEditsBackAndConversionFailuresReachTheEditor) {
  auto user = PublishUser();
  engine::Node* node = engine::Node::Create("Input");
  // Kept inactive until the input field and path are in place, since Awake adds its listener only
  // to a field it can find.
  node->SetActive(false);
  auto* input = node->AddComponent<engine::ui::InputField>();
  auto* binder = node->AddComponent<InputFieldBinder>();
  binder->_text = "User.Profile.Name";
  node->SetActive(true);
  user->Profile->Name = "Ann";
  Pass();
  EXPECT_EQ(input->Text(), "Ann");
  input->SetText("Bob");
  EXPECT_EQ(user->Profile->Name, "Bob");

  // The field is changed without its setter, and the listener still uses the new path. Stamina is
  // a number, so "abc" cannot be converted and the error comes out of SetText.
  binder->_text = "User.Profile.Stamina";
  EXPECT_THROW(input->SetText("abc"), engine::reflect::FormatError);

  // Back to a text member, so that an unwanted write would show up as "Cy" in the name instead of
  // failing to convert.
  binder->_text = "User.Profile.Name";
  engine::Object::DestroyImmediate(binder);  // the field outlives its binder: writes nothing
  input->SetText("Cy");
  EXPECT_EQ(user->Profile->Name, "Bob");
}

TEST_F(BinderTest, SelectBinderCyclesFromTheSecondItem) {
  DataBinding::Set("Mode", Value(0));
  engine::Node* node = engine::Node::Create("Select");
  auto* label = node->AddComponent<engine::ui::Text>();
  auto* binder = node->AddComponent<SelectBinder>();
  binder->SelectItems = {{"A", 10}, {"B", 20}, {"C", 30}};
  binder->Text = label;
  binder->BindItem = "Mode";
  std::vector<std::pair<std::string, int>> seen;
  // Three clicks on three items go once round the list, with the first item coming last.
  for (int i = 0; i < 3; ++i) {
    binder->OnPointerClick();
    seen.emplace_back(label->text, DataBinding::GetValue<int>("Mode"));
  }
  EXPECT_THAT(seen, ::testing::ElementsAre(std::pair<std::string, int>{"B", 20}, std::pair<std::string, int>{"C", 30},
                                           std::pair<std::string, int>{"A", 10}));
}

TEST_F(BinderTest, ActiveBinderShowsByConditionAndQueuesItsSubtree) {
  DataBinding::Set("Flag", Value(false));
  engine::Node* panel = engine::Node::Create("Panel");
  panel->SetActive(false);
  engine::Node* inside = engine::Node::Create("Inside", panel);
  auto* active = panel->AddComponent<ActiveBinder>();
  active->_condition = "Flag";
  // The flag is false, so the inverse makes the panel visible.
  active->_inverse = true;
  auto* inner = AddBinder(inside, "inner", "");
  // The screen lifecycle loads it: hidden, then rebuilt at once.
  engine::Forget(active->InitializeAsync());
  engine::Forget(active->LoadAsync());
  EXPECT_FALSE(panel->ActiveSelf());
  Pass();
  EXPECT_TRUE(panel->ActiveSelf());
  // Being shown must queue the inner binder, and one pass must rebuild it only once.
  EXPECT_EQ(inner->rebuilds, 1);

  DataBinding::LastLateUpdate();
  active->_inverse = false;
  // Writing `_inverse` directly queues nothing, so the binder is marked dirty by hand. The flag is
  // still false, which now hides the panel.
  active->SetDirty(false);
  Pass();
  EXPECT_FALSE(panel->ActiveSelf());

  base::LogCapture log;
  // The node is active, so Awake runs while the component is being added, before a condition could
  // be set.
  auto* empty = Make<ActiveBinder>();
  EXPECT_FALSE(empty->Enabled());
  // Through the Debug shim: the crash log, not the console.
  EXPECT_TRUE(CrashLogged("[ActiveBinder] Condition is empty!: Item"));
  EXPECT_FALSE(log.Contains(base::Level::kError, "Condition is empty"));
}

TEST_F(BinderTest, ConditionBindersSetAlphaInteractivityAndColour) {
  DataBinding::Set("On", Value(true));
  auto* alpha = Make<CanvasGroupAlphaBinder>();
  auto* group = alpha->GetNode()->AddComponent<engine::ui::CanvasGroup>();
  alpha->_condition = "On";
  alpha->_alpha = 0.3f;
  auto* untouched = Make<CanvasGroupAlphaBinder>();
  auto* untouchedGroup = untouched->GetNode()->AddComponent<engine::ui::CanvasGroup>();
  // Neither the fallback of 1 nor the default `_alpha` of 0, so a write by the binder without a
  // condition would be noticed.
  untouchedGroup->alpha = 0.6f;
  auto* interactable = Make<InteractableBinder>();
  auto* button = interactable->GetNode()->AddComponent<engine::ui::Button>();
  interactable->_condition = "On";
  // The flag is true, so the inverse must leave the button not interactable.
  interactable->_inverse = true;
  auto* colour = Make<ImageColorChangeBinder>();
  auto* image = colour->GetNode()->AddComponent<engine::ui::Image>();
  colour->_condition = "On";
  colour->_color = {1, 0, 0, 1};
  Pass();
  EXPECT_FLOAT_EQ(group->alpha, 0.3f);
  EXPECT_FLOAT_EQ(untouchedGroup->alpha, 0.6f);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(BinderTest, ColourTemplatesReadHtmlColoursOrColourValues) {
  binder::RegisterColorType();
  DataBinding::Set("Tint", engine::reflect::Box(engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
  DataBinding::Set("Hex", Value("#ff0000"));
  struct Case {
    std::string templ;
    engine::Color expected;
  };
  // In order: a placeholder that expands to a hex colour; short hex, where the alpha digit 8
  // doubles to 88, or 136 / 255; a bare path to a colour value; a colour name; and a text that is
  // none of these, giving all zeros.
  const std::vector<Case> cases = {
      {"{Hex}", {1, 0, 0, 1}},
      {"#0f08", {0, 1, 0, 0.53333336f}},
      {"Tint", {0.1f, 0.2f, 0.3f, 0.4f}},
      {"Red", {1, 0, 0, 1}},
      {"Nothing", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto* binder = Make<ImageColorBinder>();
    auto* image = binder->GetNode()->AddComponent<engine::ui::Image>();
    binder->Color = c.templ;
    Pass();
    EXPECT_TRUE(engine::ui::ColorsEqual(image->color, c.expected)) << c.templ;
  }
}

TEST_F(BinderTest, SpriteColourKeepsOrReplacesAlpha) {
  DataBinding::Set("A", Value("0.25"));
  auto* keep = Make<SpriteColorBinder>();
  auto* keepRenderer = keep->GetNode()->AddComponent<engine::ui::SpriteRenderer>();
  // The bound colour has alpha 80 in hex, about 0.5, so an alpha still at 0.7 shows that it was
  // kept while red went to 0.
  keepRenderer->color = {1, 1, 1, 0.7f};
  keep->Color = "#00000080";
  keep->ChangeAlpha = false;
  auto* bound = Make<SpriteColorBinder>();
  auto* boundRenderer = bound->GetNode()->AddComponent<engine::ui::SpriteRenderer>();
  bound->Color = "#ffffff";
  // The separate alpha replaces the one from the colour, and it is read from text: "0.25" becomes
  // 0.25.
  bound->Alpha = "{A}";
  Pass();
  EXPECT_FLOAT_EQ(keepRenderer->color.a, 0.7f);
  EXPECT_FLOAT_EQ(keepRenderer->color.r, 0);
  EXPECT_FLOAT_EQ(boundRenderer->color.a, 0.25f);

  DataBinding::LastLateUpdate();
  DataBinding::Set("A", Value("x"));
  // Counted first, because earlier steps may have left records; the failed rebuild must add
  // exactly one.
  const size_t reported = engine::platform::AnalyticsSink::Records().size();
  Pass();  // the bad alpha fails only this binder
  const auto& records = engine::platform::AnalyticsSink::Records();
  ASSERT_EQ(records.size(), reported + 1);
  EXPECT_EQ(records.back().kind, engine::platform::AnalyticsRecord::Kind::CrashLog);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(records.back().name.rfind("rebuild of ", 0), 0u) << records.back().name;
}

TEST_F(BinderTest, MaterialBinderSetsNamedFloatsAndColours) {
  DataBinding::Set("Power", Value(2.5));
  auto* binder = Make<MaterialBinder>();
  binder->Material = std::make_shared<engine::ui::Material>(
      std::make_shared<engine::ui::Shader>("UI/Glow", std::vector<std::string>{"_Power", "_Tint"}));
  // The shader has no "_Missing" property, and "x" is not a number. That entry must not keep the
  // two before it from being set.
  binder->ShaderProperties = {{nullptr, MaterialBinder::PropertyType::Float, "_Power", "{Power}"},
                              {nullptr, MaterialBinder::PropertyType::Color, "_Tint", "#0000ff"},
                              {nullptr, MaterialBinder::PropertyType::Float, "_Missing", "x"}};
  Pass();
  EXPECT_FLOAT_EQ(binder->Material->GetFloat("_Power"), 2.5f);
  EXPECT_EQ(binder->Material->GetColor("_Tint"), (engine::Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace core::binder
