/*
 * Two independent components with the same settings, one for a Text and one for a TextMesh, find
 * the text on their own object and recolour it in Update, so a changed setting shows on the next
 * update.
 */
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace core::ui {

// Colours a text when one shown number exceeds another (or always, without comparison).
class TextColorChanger : public engine::CloneableComponent<TextColorChanger> {
 public:
  engine::Color TextColor{1, 1, 1, 1};
  bool Comparison = false;
  // The nodes must carry the same kind of text component as the one being coloured.
  engine::Ref<engine::Node> CondTextValue1;
  engine::Ref<engine::Node> CondTextValue2;
  void Awake() override;
  void Update() override;
  void OnDestroy() override { _text.Reset(); }

 private:
  engine::Ref<engine::ui::Text> _text;
  // Taken once in Awake; colours set elsewhere later are not remembered.
  engine::Color _defaultColor;
 public:
  using RefFields = engine::RefFields<&TextColorChanger::CondTextValue1,
                                      &TextColorChanger::CondTextValue2,
                                      &TextColorChanger::_text>;
};

// Stores no earlier colour, so TextColor is the one colour it writes.
class TextMeshColorChanger : public engine::CloneableComponent<TextMeshColorChanger> {
 public:
  engine::Color TextColor{1, 1, 1, 1};
  bool Comparison = false;
  engine::Ref<engine::Node> CondTextValue1;
  engine::Ref<engine::Node> CondTextValue2;
  // A direct call ignores Comparison.
  void TextColorChange();
  void Update() override;
  void OnDestroy() override { _text.Reset(); }

 private:
  engine::Ref<engine::ui::TextMesh> _text;
 public:
  using RefFields = engine::RefFields<&TextMeshColorChanger::CondTextValue1,
                                      &TextMeshColorChanger::CondTextValue2,
                                      &TextMeshColorChanger::_text>;
};

}  // namespace core::ui
