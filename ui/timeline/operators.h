// The operators of the programmable track: control flow, variables, calls by name, events,
// animator holds, process animations and the log operator.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"
#include "engine/media/animation_curve.h"
#include "engine/media/animator.h"
#include "engine/media/material.h"
#include "engine/timeline/control_clip.h"
#include "engine/timeline/persistent_event.h"
#include "engine/task/task.h"
#include "ui/timeline/programmable_track.h"

namespace scenes::timeline {

// Named persistent events on a scene object, invoked by event operators.
class TimelineEventData : public engine::CloneableComponent<TimelineEventData> {
 public:
  struct TimelineEvent {
    std::string Name;
    engine::timeline::PersistentEvent Event;
  };
  std::vector<TimelineEvent> TimelineEvents;

  TimelineEvent* Find(const std::string& name);
};

}  // namespace scenes::timeline

namespace programmable_timeline::attribute {

// A method reference: "ComponentType/Method", its text arguments by parameter position, up to
// four object arguments resolved through the director, and the variable taking the result.
// Only methods registered with engine/reflect are reachable.
struct FunctionOperator {
  std::string Method;
  std::vector<std::string> Arguments;
  engine::timeline::ExposedReference<engine::Object> ObjectArguments0, ObjectArguments1, ObjectArguments2,
      ObjectArguments3;
  std::string Return;

  // The registered method named by `Method`, or null.
  const engine::reflect::MethodInfo* GetMethod() const;
  void Invoke(engine::Node* target, core::program::ProgramContext& context,
              const engine::timeline::Director& resolver) const;
};

}  // namespace programmable_timeline::attribute

namespace programmable_timeline::operators {

using core::clip::BlockClip;
using core::clip::OperatorClip;
using core::clip::ProcessClip;
using core::program::ValueKind;
using core::program::VariableValue;

namespace control {

class ConditionClip : public BlockClip {
 public:
  enum class OperatorType : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    Greater = 2,  // holds when left < right, as its symbol says
    GreaterEqual = 3,
    Lesser = 4,
    LessorEqual = 5,
  };
  std::string Left = "-";
  OperatorType Op = OperatorType::Equal;
  std::string Right;

  bool Compare() const;
  std::string GetOperatorString() const;
  // The caption's condition part.
  std::string ConditionText() const;
};

class IfClip : public ConditionClip {
 public:
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
};

class WhileClip : public ConditionClip {
 public:
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
  bool End() override;
};

class MuteClip : public ConditionClip {
 public:
  bool UnMute = false;
  std::string Target;  // a track group path; empty or "-": the operator's own track

  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
  bool IsMuteOperator() const override { return true; }
};

class RepeatClip : public BlockClip {
 public:
  std::string Count;
  int _index = 0;

  std::int32_t GetCount() const;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
  bool End() override;
};

class JumpClip : public OperatorClip {
 public:
  std::string JumpTo;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
};

class EventClip : public OperatorClip {
 public:
  std::string EventKey;
  engine::Ref<scenes::timeline::TimelineEventData> TempObject;
  // The event of the entry named EventKey, or null.
  engine::timeline::PersistentEvent* Event() const;

  std::string DisplayName(engine::timeline::Clip& clip) override;
  void Create(engine::timeline::Director& graph, engine::Node* target) override;
  bool Start() override;
  void EventCheck();
  // Drops the entries of the target's event data that no event operator of the timeline
  // played on that object uses.
  void EventDestroyCheck();
  // The random source of new keys (tests seed it).
  static void SeedKeys(std::uint32_t seed);

 private:
  void Prepare(engine::Node* target);
};

}  // namespace control

namespace process {

class AssignClip : public OperatorClip {
 public:
  std::string Dst;
  std::string Src;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
};

class CalcClip : public OperatorClip {
 public:
  enum class OperatorType : std::int32_t { Assign = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4, Remainder = 5 };
  std::string Dst;
  OperatorType Op = OperatorType::Assign;
  std::string Src;

  std::string GetOperatorString() const;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
  // The result of `current op src` for the kind of current.
  static VariableValue Calc(const VariableValue& current, OperatorType op, const std::string& src,
                            const core::program::ProgramContext& context);
};

class CastClip : public OperatorClip {
 public:
  enum class CastType : std::int32_t { Int = 0, Float = 1, Double = 2, String = 3, Bool = 4 };
  std::string Dst;
  CastType Type = CastType::Int;
  std::string Src;

  std::string GetTypeString() const;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
  // `Src` converted to a kind.
  VariableValue Cast(ValueKind kind) const;
};

}  // namespace process

namespace function {

class FunctionClip : public OperatorClip {
 public:
  attribute::FunctionOperator Function;
  engine::Ref<engine::timeline::Director> Graph;
  engine::Ref<engine::Node> Target;

  std::string DisplayName(engine::timeline::Clip& clip) override;
  void Create(engine::timeline::Director& graph, engine::Node* target) override;
  bool Start() override;
};

}  // namespace function

namespace animator {

class AnimatorWaitClip : public OperatorClip {
 public:
  std::string WaitState = "Idle";
  int Layer = 0;

  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
  // Holds the director paused until the target's animator reaches `WaitState`.
  engine::Task<void> Wait();
};

class AnimatorPlayClip : public AnimatorWaitClip {
 public:
  std::string PlayState;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
};

class AnimatorParameterClip : public AnimatorWaitClip {
 public:
  enum class ParameterType : std::int32_t { Float = 0, Integer = 1, Bool = 2, Trigger = 3 };
  ParameterType Type = ParameterType::Float;
  std::string Key;
  std::string Value;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
};

}  // namespace animator

namespace animation {

class ChangeRectTransform : public ProcessClip {
 public:
  engine::timeline::ExposedReference<engine::Node> Recttransform;
  bool changePosition = true, changeSize = true, changeScale = true, changeRotation = true;
  engine::Ref<engine::Node> _toRectTransform, _fromRectTransform;
  engine::Vector3 startPosition, startSize, startScale;
  engine::Quaternion startRotation;
  bool initialize = false;
  engine::media::AnimationCurve curve = engine::media::AnimationCurve::Linear(0, 0, 1, 1);

  std::string DisplayName(engine::timeline::Clip& clip) override;
  void Create(engine::timeline::Director& graph, engine::Node* target) override;
  bool Start() override;
  bool End() override;
  void Process(double t) override;
};

class MaterialAnimationClip : public ProcessClip {
 public:
  struct ShaderAnimationProperty {
    bool active = false;
    std::string Name;
    float start = 0;
    float end = 1;
  };
  std::shared_ptr<engine::media::Material> Material;
  std::vector<ShaderAnimationProperty> ShaderAnimationProperties;
  engine::media::AnimationCurve Curve = engine::media::AnimationCurve::Linear(0, 0, 1, 1);

  std::string DisplayName(engine::timeline::Clip& clip) override;
  void Process(double t) override;
};

}  // namespace animation

namespace system {

class LogClip : public OperatorClip {
 public:
  std::string Log;
  // The text the last start resolved.
  std::string Resolved;
  std::string DisplayName(engine::timeline::Clip& clip) override;
  bool Start() override;
};

}  // namespace system

}  // namespace programmable_timeline::operators
