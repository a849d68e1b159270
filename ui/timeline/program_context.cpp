/*
 * Compiles a track's operator clips into timed entries and fires those the playhead has crossed
 * since the last pass. Initialize adds a track's entries and rebuilds the time index, Execute
 * decides whether a pass is due and catches its errors, and Pass fires the window (_previousTime,
 * now]. An operator may jump, which runs a nested pass inside the outer one, so both share
 * _previousTime, _depth and the director's time. Parameter text is resolved against the variables,
 * with a leading "$" marking a variable name.
 */
#include "ui/timeline/program_context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/parse.h"
#include "framework/debug.h"
#include "ui/timeline/programmable_track.h"

namespace programmable_timeline::core::program {

using clip::BlockClip;
using clip::OperatorClip;
using clip::ProcessClip;
using engine::timeline::Director;

namespace {

// Jumps made so far on the main thread, so a pass sees that an entry moved the playhead.
unsigned& JumpCount() {
  static unsigned count = 0;
  return count;
}

void Undeclared(const std::string& name) {
  ::core::Debug::LogWarning("This VariableDeclaration is not defined. (" + name + ")");
}
void UndefinedVariable(const std::string& name) {
  ::core::Debug::LogWarning("This variable is not defined. (" + name + ")");
}

// Position in a clip's span, 0 to 1.
double Position(double time, double start, double end) {
  // The negated test also catches a NaN bound, so the division below has a positive divisor. An
  // empty span steps from 0 to 1 at its end; a clip from 2 to 4 at time 2.5 gives 0.25.
  if (!(end > start)) return time >= end ? 1.0 : 0.0;
  return std::clamp((time - start) / (end - start), 0.0, 1.0);
}

// Counts a running pass while it lives. The destructor gives the level back after an exception
// too; a lost level would bring Jump to its nesting limit early.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : _depth(depth) { ++_depth; }
  ~DepthGuard() { --_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& _depth;
};

}  // namespace

ValueKind VariableTypeExtensions::ToType(VariableType type) {
  switch (type) {
    case VariableType::Int: return ValueKind::Int;
    case VariableType::Float: return ValueKind::Float;
    case VariableType::Double: return ValueKind::Double;
    case VariableType::String: return ValueKind::String;
    case VariableType::Bool: return ValueKind::Bool;
    case VariableType::Object: return ValueKind::Object;
  }
  return ValueKind::None;
}

VariableType VariableTypeExtensions::Create(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int: return VariableType::Int;
    case ValueKind::Float: return VariableType::Float;
    case ValueKind::Double: return VariableType::Double;
    case ValueKind::String: return VariableType::String;
    case ValueKind::Bool: return VariableType::Bool;
    default: return VariableType::Object;
  }
}

std::string ToText(const VariableValue& value) {
  // KindOf is the variant's index cast to ValueKind, so alternatives and enumerators must keep one
  // order, or std::get throws here.
  switch (KindOf(value)) {
    case ValueKind::None: return "";
    case ValueKind::Int: return base::ToString(std::get<std::int32_t>(value));
    case ValueKind::Float: return base::ToString(std::get<float>(value));
    case ValueKind::Double: return base::ToString(std::get<double>(value));
    case ValueKind::String: return std::get<std::string>(value);
    case ValueKind::Bool: return base::ToString(std::get<bool>(value));
    case ValueKind::Object: {
      engine::Object* o = std::get<engine::Ref<engine::Object>>(value).Get();
      return o ? o->Name() : "null";
    }
    case ValueKind::Other: return engine::reflect::ConvertToText(std::get<engine::reflect::Value>(value));
  }
  return "";
}

ProgramContext::ProgramContext(Director* director, Declarations constVariables, Declarations localVariables)
    : _playableDirector(director),
      _constVariables(constVariables ? std::move(constVariables) : std::make_shared<std::vector<VariableDeclaration>>()),
      _localVariables(localVariables ? std::move(localVariables) : std::make_shared<std::vector<VariableDeclaration>>()) {
  // Constants go in first, so a local declaration of the same name replaces the constant's value.
  for (const Declarations* list : {&_constVariables, &_localVariables}) {
    for (const VariableDeclaration& d : **list) {
      VariableValue v;
      switch (d.Type) {
        case VariableType::Int:
        case VariableType::Float:
        case VariableType::Double:
        case VariableType::Bool:
          v = Convert(d.Value, VariableTypeExtensions::ToType(d.Type));
          break;
        case VariableType::String:
          // Assigned directly, because Convert turns empty text into none and a string declared
          // with "" would lose its String kind.
          v = d.Value;
          break;
        default:
          break;
      }
      _variables.insert_or_assign(d.Name, std::move(v));
    }
  }
}

engine::timeline::TimelineAsset* ProgramContext::Timeline() const {
  Director* d = _playableDirector.Get();
  return d ? d->asset().get() : nullptr;
}

void ProgramContext::Initialize(ProgrammableTrack& track, const std::vector<engine::timeline::ClipPtr>& clips,
                                engine::Node* target) {
  std::shared_ptr<ProgrammableTrack> owner = track.shared_from_this();
  auto self = track.Context();
  for (const engine::timeline::ClipPtr& c : clips) {
    if (auto* label = dynamic_cast<clip::LabelClip*>(c->asset.get())) {
      c->caption = label->Caption();
      if (label->Label.empty()) {
        ::core::Debug::LogWarning("Empty label");
      } else if (!_labels.contains(label->Label)) {
        _labels.insert_or_assign(label->Label, c->start);
      }
      continue;
    }
    auto op = std::dynamic_pointer_cast<OperatorClip>(c->asset);
    if (!op) continue;
    c->caption = op->DisplayName(*c);
    op->_Initialize(self, *c, target, &track);
    // Matching by operator object makes a second compile replace a clip's entries instead of
    // doubling them. The new ones go to the end of the list, which decides ties in time.
    auto same = [&](const Program& p) { return p.clip == op; };
    if (std::dynamic_pointer_cast<ProcessClip>(op)) {
      std::erase_if(_updatePrograms, same);
      _updatePrograms.push_back({c->start, c->end, c->start, op, Program::Target::Start, owner});
    }
    std::erase_if(_programs, same);
    _programs.push_back({c->start, c->end, c->start, op, Program::Target::Start, owner});
    if (std::dynamic_pointer_cast<BlockClip>(op)) {
      // For a clip from 1 to 2 this entry is at about 1.99167, ahead of whatever starts at 2. A
      // block shorter than 1/120 gets its End before its Start.
      _programs.push_back({c->start, c->end, c->end - kEndOffset, op, Program::Target::End, owner});
    }
  }
  // The erasures above shift positions in _programs, so the index is built anew. NaN compares
  // false with everything and would break the ordering that the sort and the searches in Pass
  // need.
  _byTime.clear();
  for (std::size_t i = 0; i < _programs.size(); ++i) {
    if (!std::isnan(_programs[i].time)) _byTime.push_back(static_cast<std::uint32_t>(i));
  }
  std::stable_sort(_byTime.begin(), _byTime.end(),
                   [this](std::uint32_t a, std::uint32_t b) { return _programs[a].time < _programs[b].time; });
}

void ProgramContext::Execute() {
  Director* director = _playableDirector.Get();
  if (!director) return;
  double now = director->time();
  // No positive double is smaller than denorm_min, so this tests for equal times: evaluating again
  // at an unmoved playhead runs nothing.
  if (std::abs(now - _previousTime) < std::numeric_limits<double>::denorm_min()) return;
  DepthGuard depth(_depth);
  // A pass nested by a jump catches its errors here too, so the outer pass sees the jump return
  // normally.
  try {
    Pass(*director, now);
  } catch (const std::exception& e) {
    // An operator's error ends the pass; it never escapes the director's step.
    ::core::Debug::LogException(e);
  }
}

void ProgramContext::Pass(Director&, double now) {
  constexpr double kSingleEpsilon = static_cast<double>(std::numeric_limits<float>::denorm_min());
  // Indexed, with the clip held by its own pointer, because Process may lead to a rebuild of this
  // vector. Do not use p after that call.
  for (std::size_t i = 0; i < _updatePrograms.size(); ++i) {
    const Program& p = _updatePrograms[i];
    double t = Position(now, p.start, p.end);
    double previous = Position(_previousTime, p.start, p.end);
    // Positions are clamped, so a playhead staying before or past the clip causes no call, while
    // the step that crosses the end gives one last call with 1.
    if (std::abs(t - previous) >= kSingleEpsilon) {
      std::shared_ptr<OperatorClip> keep = p.clip;
      static_cast<ProcessClip&>(*keep).Process(t);
    }
  }

  // The entries of the window (previous, now], in time order; one instant keeps its list order.
  // Copied: an operator may rebuild the entries.
  std::vector<Program> selected;
  // Searching with upper_bound on both sides leaves out entries at _previousTime and takes in
  // those at now. _previousTime starts at -1, so the first window includes entries at 0; a
  // playhead that moved back selects nothing.
  if (_previousTime < now) {
    auto before = [this](double t, std::uint32_t i) { return t < _programs[i].time; };
    auto first = std::upper_bound(_byTime.begin(), _byTime.end(), _previousTime, before);
    auto last = std::upper_bound(first, _byTime.end(), now, before);
    for (auto it = first; it != last; ++it) {
      const Program& p = _programs[*it];
      if (p.track->Muted() && !p.clip->IsMuteOperator()) continue;
      selected.push_back(p);
    }
  }
  // Written before the entries run, so that one that throws is not retried on the next frame and
  // the value stored by a nested jump or the paused branch is not overwritten.
  _previousTime = now;

  double stopTime = -1;
  bool jumped = false;
  for (const Program& p : selected) {
    // After a stop, entries of the same time still run and the first of another time ends the
    // pass. While the director plays, the rest of the window is dropped, since _previousTime is
    // past it.
    if (stopTime >= 0 && p.time != stopTime) return;
    const unsigned jumpsBefore = JumpCount();
    // The cast holds because Initialize makes End entries for BlockClip operators alone.
    bool goOn = p.target == Program::Target::End ? static_cast<BlockClip&>(*p.clip).End() : p.clip->Start();
    if (!goOn) stopTime = p.time;
    // A jump's nested pass has placed a paused director at its target: it stays there.
    if (JumpCount() != jumpsBefore) {
      jumped = true;
      stopTime = p.time;
    }
    Director* d = _playableDirector.Get();
    if (!d) return;
    // While paused, the playhead is pulled back to the instant that fired, leaving later entries
    // ahead of it for the next play. With both times equal, a further Execute there returns at
    // once.
    if (!d->IsPlaying() && !jumped) {
      _previousTime = p.time;
      d->SetTime(p.time);
      stopTime = p.time;
    }
  }
}

void ProgramContext::Jump(double time) {
  Director* director = _playableDirector.Get();
  if (!director) return;
  // The frame's own pass counts as 1, so a jump made in the 32nd pass is dropped. It returns
  // before the counter is raised, so that pass goes on as if no jump was made.
  if (_depth >= kMaxJumpNesting) {
    ::core::Debug::LogError("Programmable timeline: jumps nested deeper than " + std::to_string(kMaxJumpNesting) +
                            "; the jump to " + base::ToString(time) + " is dropped.");
    return;
  }
  ++JumpCount();
  // Reopens a narrow window so that entries at the target fire even if they ran before. It is
  // slightly wider than kEndOffset: a jump to a block's end at 2 opens at 1.991666666232 and still
  // takes in the End entry at 1.991666666667.
  _previousTime = time - kJumpWindow;
  director->SetTime(time);
  Execute();
}

void ProgramContext::Jump(const std::string& label) {
  // Checked first because GetTime answers -1 for an unknown label, and passing that on would move
  // the playhead.
  if (!ExistLabel(label)) {
    GetTime(label);  // the warning; the playhead stays
    return;
  }
  Jump(GetTime(label));
}

VariableValue ProgramContext::Get(const std::string& name) const {
  const VariableValue* v = _variables.get(name);
  if (!v) {
    Undeclared(name);
    return {};
  }
  return *v;
}

// Storing another kind changes what GetType and Convert go by, and a typed read such as GetInt
// then raises ProgramError.
void ProgramContext::Set(const std::string& name, VariableValue value) {
  VariableValue* v = _variables.get(name);
  if (!v) {
    Undeclared(name);
    return;
  }
  *v = std::move(value);
}

ValueKind ProgramContext::GetType(const std::string& name) const {
  const VariableValue* v = _variables.get(name);
  if (!v) {
    UndefinedVariable(name);
    return ValueKind::None;
  }
  return KindOf(*v);
}

VariableValue ProgramContext::Convert(std::string_view value, ValueKind kind) {
  return parameter::VariableUtils::ConvertFromString(value, kind);
}

VariableValue ProgramContext::Convert(const std::string& name, std::string_view value) const {
  const VariableValue* v = _variables.get(name);
  if (!v) {
    UndefinedVariable(name);
    return {};
  }
  return Convert(value, KindOf(*v));
}

double ProgramContext::GetTime(const std::string& label) const {
  const double* t = _labels.get(label);
  if (!t) {
    ::core::Debug::LogWarning("This label is not defined. (" + label + ")");
    return -1;
  }
  return *t;
}

const ProgramContext::Program* ProgramContext::GetProgram(const OperatorClip* clip) const {
  // Initialize adds a clip's Start entry ahead of its End entry, so the first match is the Start.
  // The next Initialize may invalidate the returned pointer.
  for (const Program& p : _programs) {
    if (p.clip.get() == clip) return &p;
  }
  return nullptr;
}

std::vector<std::string> ProgramContext::GetVariableNames(const std::vector<ValueKind>& types,
                                                          bool includeConstVariable) const {
  std::vector<std::string> out{"-"};
  bool objects = std::find(types.begin(), types.end(), ValueKind::Object) != types.end();
  auto add = [&](const std::vector<VariableDeclaration>& list) {
    for (const VariableDeclaration& d : list) {
      ValueKind kind = VariableTypeExtensions::ToType(d.Type);
      bool plain = kind == ValueKind::Int || kind == ValueKind::Float || kind == ValueKind::Double ||
                   kind == ValueKind::String || kind == ValueKind::Bool;
      bool wanted = types.empty() || (plain ? std::find(types.begin(), types.end(), kind) != types.end() : objects);
      if (wanted) out.push_back(d.Name);
    }
  };
  // Locals come first, and a name declared in both lists appears twice.
  add(*_localVariables);
  if (includeConstVariable) add(*_constVariables);
  return out;
}

std::vector<std::string> ProgramContext::GetVariableNames(std::optional<ValueKind> type,
                                                          bool includeConstVariable) const {
  return GetVariableNames(type ? std::vector<ValueKind>{*type} : std::vector<ValueKind>{}, includeConstVariable);
}

}  // namespace programmable_timeline::core::program

namespace programmable_timeline::core::parameter {

using program::KindOf;

VariableValue VariableUtils::ConvertFromString(std::string_view value, ValueKind kind) {
  switch (kind) {
    case ValueKind::Int: return base::TryParseInt32(value).value_or(0);
    case ValueKind::Float: return base::TryParseFloat(value).value_or(0.0f);
    case ValueKind::Double: return base::TryParseDouble(value).value_or(0.0);
    case ValueKind::Bool: return base::TryParseBool(value).value_or(false);
    case ValueKind::String:
      // GetString passes this none on as nullopt.
      if (value.empty()) return {};
      return std::string(value);
    default: return {};
  }
}

std::string VariableUtils::ConvertToString(const VariableValue& value, ValueKind kind) {
  if (KindOf(value) != kind || kind == ValueKind::None) return "";
  return program::ToText(value);
}

std::string ParameterUtils::SerializeName(std::string_view name, bool isVariable) {
  return isVariable ? "$" + std::string(name) : std::string(name);
}

std::string ParameterUtils::DeserializeName(std::string_view name, bool isVariable) {
  // The first character is dropped unchecked, so isVariable may be true just for text that starts
  // with "$": "$n" gives "n".
  if (isVariable && !name.empty()) return std::string(name.substr(1));
  return std::string(name);
}

std::string ParameterUtils::GetDisplayName(std::string_view s) { return DeserializeName(s, IsVariable(s)); }

VariableValue ParameterUtils::GetValue(std::string_view value, const ProgramContext& context, ValueKind kind) {
  if (!IsVariable(value)) return VariableUtils::ConvertFromString(value, kind);
  std::string name(value.substr(1));
  // Read from the map directly, so an undeclared name gives none without the warning
  // ProgramContext::Get logs.
  const VariableValue* v = context.Variables().get(name);
  return v ? *v : VariableValue{};
}

namespace {

[[noreturn]] void WrongType(std::string_view value, const char* type) {
  throw program::ProgramError("Parameter " + std::string(value) + " is not a " + type + ".");
}

// A literal becomes the requested kind or its default, so the error comes from variables alone.
// With f holding the float 1.5, GetInt of "$f" throws, as no conversion between kinds is tried; an
// undeclared name throws too.
template <class T>
T Exact(std::string_view value, const ProgramContext& context, ValueKind kind, const char* type) {
  VariableValue v = ParameterUtils::GetValue(value, context, kind);
  if (KindOf(v) != kind) WrongType(value, type);
  return std::get<T>(v);
}

}  // namespace

std::int32_t ParameterUtils::GetInt(std::string_view value, const ProgramContext& context) {
  return Exact<std::int32_t>(value, context, ValueKind::Int, "int");
}
float ParameterUtils::GetFloat(std::string_view value, const ProgramContext& context) {
  return Exact<float>(value, context, ValueKind::Float, "float");
}
double ParameterUtils::GetDouble(std::string_view value, const ProgramContext& context) {
  return Exact<double>(value, context, ValueKind::Double, "double");
}
bool ParameterUtils::GetBool(std::string_view value, const ProgramContext& context) {
  return Exact<bool>(value, context, ValueKind::Bool, "bool");
}
std::optional<std::string> ParameterUtils::GetString(std::string_view value, const ProgramContext& context) {
  VariableValue v = GetValue(value, context, ValueKind::String);
  // An undeclared variable also ends up here, so it gives nullopt where the other typed reads
  // throw.
  if (KindOf(v) == ValueKind::None) return std::nullopt;
  if (KindOf(v) != ValueKind::String) WrongType(value, "string");
  return std::get<std::string>(v);
}

std::string ParameterUtils::GetStringValue(std::string_view value, const ProgramContext& context) {
  if (!IsVariable(value)) return std::string(value);
  std::string name(value.substr(1));
  const VariableValue* v = context.Variables().get(name);
  return v ? program::ToText(*v) : name;
}

}  // namespace programmable_timeline::core::parameter
