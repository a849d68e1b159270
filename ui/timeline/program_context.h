// The program of a programmable timeline: variables, labels and the scheduled entries of one
// director, compiled from its programmable tracks' operator clips and run by an execution pass
// on every evaluation of those tracks' mixers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/ordered_map.h"
#include "engine/core/node.h"
#include "engine/reflect/value.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"

namespace programmable_timeline::core::clip {
class OperatorClip;
}

namespace programmable_timeline::core::program {

class ProgrammableTrack;

// Declared variable types.
enum class VariableType : std::int32_t { Int = 0, Float = 1, Double = 2, String = 3, Bool = 4, Object = 5 };

// The kind of a value as stored: none, a boxed int, float, double, string or bool, an engine
// object, or any other value a called method returned.
enum class ValueKind { None, Int, Float, Double, String, Bool, Object, Other };

// A variable's value; the alternatives are in ValueKind's order.
using VariableValue = std::variant<std::monostate, std::int32_t, float, double, std::string, bool,
                                   engine::Ref<engine::Object>, engine::reflect::Value>;

inline ValueKind KindOf(const VariableValue& v) { return static_cast<ValueKind>(v.index()); }

struct VariableTypeExtensions {
  // The value kind of a declared type; None for a number outside the enumeration.
  static ValueKind ToType(VariableType type);
  // The declared type of a value kind: int, float, double, string and bool map back, anything
  // else is Object.
  static VariableType Create(ValueKind kind);
};

struct VariableDeclaration {
  VariableType Type = VariableType::Int;
  std::string Name;   // without "$"
  std::string Value;  // the initial value as text
  engine::Ref<engine::Object> ObjectValue;  // kept with the declaration, not read at run time
};

using Declarations = std::shared_ptr<std::vector<VariableDeclaration>>;

// An operator's error: it ends the execution pass it happens in.
class ProgramError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The standard text form of a value ("True"/"False" for booleans, "" for none).
std::string ToText(const VariableValue& value);

class ProgramContext {
 public:
  // When entries fire: a block's End entry sits this far before its clip's end (double).
  static constexpr double kEndOffset = 1.0 / 120;
  // A jump's window opens this far before its target: 1/120 rounded to single precision.
  static constexpr double kJumpWindow = static_cast<double>(1.0f / 120.0f);
  // Nested jumps deeper than this are dropped with an error (a jump that keeps landing on
  // itself).
  static constexpr int kMaxJumpNesting = 32;

  struct Program {
    enum class Target { Start = 0, End = 1 };
    double start = 0;
    double end = 0;
    double time = 0;
    std::shared_ptr<clip::OperatorClip> clip;
    Target target = Target::Start;
    std::shared_ptr<ProgrammableTrack> track;
  };

  ProgramContext(engine::timeline::Director* director, Declarations constVariables, Declarations localVariables);

  // Compiles one track's clips into entries (a rebuilt track replaces its clips' entries).
  void Initialize(ProgrammableTrack& track, const std::vector<engine::timeline::ClipPtr>& clips,
                  engine::Node* target);
  // One execution pass at the director's time.
  void Execute();
  void Jump(double time);
  // An undefined label logs its warning and moves nothing.
  void Jump(const std::string& label);

  bool Exist(const std::string& name) const { return _variables.contains(name); }
  VariableValue Get(const std::string& name) const;
  // Stores the value when the name is declared (whatever its type); else a warning.
  void Set(const std::string& name, VariableValue value);
  // The kind of the current value; undeclared: a warning and None.
  ValueKind GetType(const std::string& name) const;
  // Text converted to a kind (a failed conversion gives the kind's default).
  static VariableValue Convert(std::string_view value, ValueKind kind);
  // Text converted to the kind of the variable's current value; undeclared: a warning and none.
  VariableValue Convert(const std::string& name, std::string_view value) const;

  bool ExistLabel(const std::string& label) const { return _labels.contains(label); }
  // The label's time, or a warning and -1.
  double GetTime(const std::string& label) const;
  // The Start entry of a clip, or null.
  const Program* GetProgram(const clip::OperatorClip* clip) const;

  const base::OrderedMap<std::string, double>& Labels() const { return _labels; }
  const base::OrderedMap<std::string, VariableValue>& Variables() const { return _variables; }
  engine::timeline::Director* PlayableDirector() const { return _playableDirector.Get(); }
  engine::timeline::TimelineAsset* Timeline() const;
  const Declarations& ConstVariables() const { return _constVariables; }
  const Declarations& LocalVariables() const { return _localVariables; }
  double PreviousTime() const { return _previousTime; }
  const std::vector<Program>& Programs() const { return _programs; }
  const std::vector<Program>& UpdatePrograms() const { return _updatePrograms; }

  // Lists for the editing tool, each beginning with "-". No requested kind: every declaration.
  std::vector<std::string> GetVariableNames(const std::vector<ValueKind>& types, bool includeConstVariable) const;
  std::vector<std::string> GetVariableNames(std::optional<ValueKind> type, bool includeConstVariable) const;

 private:
  void Pass(engine::timeline::Director& director, double now);

  engine::Ref<engine::timeline::Director> _playableDirector;
  std::vector<Program> _programs;
  // Positions in _programs ordered by time, list order within one instant; entries of no
  // time (NaN) never run and are left out.
  std::vector<std::uint32_t> _byTime;
  std::vector<Program> _updatePrograms;
  double _previousTime = -1;
  base::OrderedMap<std::string, double> _labels;
  base::OrderedMap<std::string, VariableValue> _variables;
  Declarations _constVariables;
  Declarations _localVariables;
  int _depth = 0;
};

}  // namespace programmable_timeline::core::program

namespace programmable_timeline::core::parameter {

using program::ProgramContext;
using program::ValueKind;
using program::VariableValue;

struct VariableUtils {
  // Empty or unconvertible text gives the kind's default (0, 0.0, false; none for strings,
  // objects and other kinds); otherwise the standard conversion.
  static VariableValue ConvertFromString(std::string_view value, ValueKind kind);
  // The standard text form, or "" when the value does not convert.
  static std::string ConvertToString(const VariableValue& value, ValueKind kind);
};

struct ParameterUtils {
  static bool IsVariable(std::string_view s) { return !s.empty() && s.front() == '$'; }
  static std::string SerializeName(std::string_view name, bool isVariable);
  static std::string DeserializeName(std::string_view name, bool isVariable);
  static std::string GetDisplayName(std::string_view s);
  // A literal converted to `kind`; a variable reference as stored (none when undeclared).
  static VariableValue GetValue(std::string_view value, const ProgramContext& context, ValueKind kind);
  // Typed forms: the value must be of that exact type (a string may also be none), else a
  // ProgramError.
  static std::int32_t GetInt(std::string_view value, const ProgramContext& context);
  static float GetFloat(std::string_view value, const ProgramContext& context);
  static double GetDouble(std::string_view value, const ProgramContext& context);
  static bool GetBool(std::string_view value, const ProgramContext& context);
  static std::optional<std::string> GetString(std::string_view value, const ProgramContext& context);
  // A literal unchanged; a declared variable's text form; an undeclared one's bare name.
  static std::string GetStringValue(std::string_view value, const ProgramContext& context);
};

}  // namespace programmable_timeline::core::parameter
