/*
 * Runs timeline clips as the statements of a small program: conditions, loops, jumps, assignments,
 * arithmetic, method calls, animator control, transform and material animation, and log text.
 * Create binds scene objects, Start does the work or decides the branch, Process applies an
 * animation at a given time, End finishes or loops, and DisplayName builds the caption. Clips that
 * read or write variables share one ProgramContext, reached through ContextOf. In the control
 * clips a Break, Continue or Jump request goes together with a false return. Event entries live in
 * a component on the target node and are tied to their clips by a key string.
 */
#include "ui/timeline/operators.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <typeinfo>

#include "base/culture_compare.h"
#include "base/int32.h"
#include "base/parse.h"
#include "base/reset_registry.h"
#include "framework/debug.h"
#include "engine/task/when_all.h"
#include "framework/mono_behaviour_extensions.h"

namespace scenes::timeline {

// Searches linearly for an exact name, and the first match wins. The pointer refers to an element
// inside TimelineEvents, so fetch it again after entries are added or removed instead of keeping
// it.
TimelineEventData::TimelineEvent* TimelineEventData::Find(const std::string& name) {
  for (TimelineEvent& e : TimelineEvents) {
    if (e.Name == name) return &e;
  }
  return nullptr;
}

}  // namespace scenes::timeline

namespace programmable_timeline {

using core::parameter::ParameterUtils;
using core::parameter::VariableUtils;
using core::program::KindOf;
using core::program::ProgramContext;
using core::program::ProgramError;
using core::program::ValueKind;
using core::program::VariableValue;
using engine::timeline::Clip;
using engine::timeline::Director;
namespace reflect = engine::reflect;

namespace {

// Turns an absent context into a ProgramError, so callers can use the reference without a null
// test.
ProgramContext& ContextOf(const core::clip::OperatorClip& clip) {
  ProgramContext* c = clip.Context();
  if (!c) throw ProgramError("The operator has no program context.");
  return *c;
}

// Passes variables to reflected calls; FromReflect handles the way back. None becomes a null
// reflect value, and Other already holds a reflect value, so it goes through unchanged.
reflect::Value ToReflect(const VariableValue& v) {
  switch (KindOf(v)) {
    case ValueKind::None: return {};
    case ValueKind::Int: return reflect::Value(std::get<std::int32_t>(v));
    case ValueKind::Float: return reflect::Value(std::get<float>(v));
    case ValueKind::Double: return reflect::Value(std::get<double>(v));
    case ValueKind::String: return reflect::Value(std::get<std::string>(v));
    case ValueKind::Bool: return reflect::Value(std::get<bool>(v));
    case ValueKind::Object: return engine::timeline::ObjectValue(std::get<engine::Ref<engine::Object>>(v).Get());
    case ValueKind::Other: return std::get<reflect::Value>(v);
  }
  return {};
}

// Picks the variable kind from the kind of the value, and looks at the declared type for integers
// only. What has no variable kind of its own is kept as the reflect value itself, so nothing is
// lost when ToReflect later hands it on.
VariableValue FromReflect(const reflect::Value& v, const reflect::TypeRef& type) {
  using K = reflect::Value::Kind;
  switch (v.kind()) {
    case K::Null: return {};
    case K::Bool: return v.AsBool();
    case K::Int:
      // Integer values share one reflect kind whatever their declared type. Only a declared Int32
      // becomes an Int variable; a wider integer stays wrapped, which keeps its full range.
      if (type.type == reflect::ValueType::Int32) return base::WrapToInt32(v.AsInt());
      return v;
    case K::Float: return static_cast<float>(v.AsDouble());
    case K::Double: return v.AsDouble();
    case K::String: return v.AsString();
    case K::Object:
      // Only objects derived from engine::Object can be held by a Ref; others stay wrapped.
      if (auto* o = reflect::As<engine::Object>(v)) return engine::Ref<engine::Object>(o);
      return v;
    default: return v;
  }
}

// Three-way order with the runtime's rules for floating values (NaN first, equal to NaN).
template <class T>
int Order(T a, T b) {
  if (a < b) return -1;
  if (a > b) return 1;
  if (a == b) return 0;
  // Reached only when none of the three tests held, so at least one side is NaN. NaN against 1
  // gives -1, 1 against NaN gives 1, and NaN against NaN gives 0, so Equal is true for two NaN
  // operands.
  if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
  return 1;
}

// Never returns, so the std::get calls after each kind test in Compare run only on a matching
// alternative.
[[noreturn]] void Mismatch(const std::string& left) {
  throw ProgramError("The condition compares " + left + " with a value of another type.");
}

}  // namespace

namespace operators::control {

// The operator names describe the right operand as seen from the left: Greater means that the
// right side is greater, hence "<". Compare follows the same reading, so the two switches must
// change together.
std::string ConditionClip::GetOperatorString() const {
  switch (Op) {
    case OperatorType::Equal: return "==";
    case OperatorType::NotEqual: return "!=";
    case OperatorType::Greater: return "<";
    case OperatorType::GreaterEqual: return "<=";
    case OperatorType::Lesser: return ">";
    case OperatorType::LessorEqual: return ">=";
  }
  return "";
}

std::string ConditionClip::ConditionText() const {
  // A Left of "-" stands for no condition, and Compare returns true for it without needing a
  // context.
  if (Left == "-") return "(true)";
  std::string right = ParameterUtils::GetDisplayName(Right);
  // Equality with True or False is shortened: Left "ready" gives "(ready)" or "(!ready)". Other
  // cases are written out, such as "(hp < 5)" for Greater with 5 on the right.
  if (Op == OperatorType::Equal && right == "True") return "(" + Left + ")";
  if (Op == OperatorType::Equal && right == "False") return "(!" + Left + ")";
  return "(" + Left + " " + GetOperatorString() + " " + right + ")";
}

// Reduces both operands to one three-way result, cmp, and then lets Op interpret its sign. With
// Left holding 3 and Right "5", cmp is -1, so Greater, GreaterEqual and NotEqual are true.
// Operands of different kinds throw instead of being converted, apart from a String compared with
// None.
bool ConditionClip::Compare() const {
  if (Left == "-") return true;
  ProgramContext& c = ContextOf(*this);
  VariableValue left = c.Get(Left);
  // A variable on the right is looked up without its one-character prefix. A literal is converted
  // with Left's name as the guide, and the result must still pass the kind tests below.
  VariableValue right = ParameterUtils::IsVariable(Right) ? c.Get(Right.substr(1)) : c.Convert(Left, Right);
  int cmp = 0;
  switch (KindOf(left)) {
    case ValueKind::Int:
      if (KindOf(right) != ValueKind::Int) Mismatch(Left);
      cmp = Order(std::get<std::int32_t>(left), std::get<std::int32_t>(right));
      break;
    case ValueKind::Float:
      if (KindOf(right) != ValueKind::Float) Mismatch(Left);
      cmp = Order(std::get<float>(left), std::get<float>(right));
      break;
    case ValueKind::Double:
      if (KindOf(right) != ValueKind::Double) Mismatch(Left);
      cmp = Order(std::get<double>(left), std::get<double>(right));
      break;
    case ValueKind::Bool:
      if (KindOf(right) != ValueKind::Bool) Mismatch(Left);
      // Compared as integers, so false (0) sorts before true (1).
      cmp = Order<int>(std::get<bool>(left), std::get<bool>(right));
      break;
    case ValueKind::String:
      // None sorts before every text.
      if (KindOf(right) == ValueKind::None) {
        cmp = 1;
      } else if (KindOf(right) != ValueKind::String) {
        Mismatch(Left);
      } else {
        // Text order comes from culture rules, not from byte values, so Equal on strings depends
        // on them as well.
        cmp = base::CultureCompare(std::get<std::string>(left), std::get<std::string>(right));
      }
      break;
    default:
      // A left value of kind None, Object or Other makes the condition false for each operator,
      // NotEqual included.
      return false;
  }
  switch (Op) {
    case OperatorType::Equal: return cmp == 0;
    case OperatorType::NotEqual: return cmp != 0;
    case OperatorType::Greater: return cmp < 0;
    case OperatorType::GreaterEqual: return cmp <= 0;
    case OperatorType::Lesser: return cmp > 0;
    case OperatorType::LessorEqual: return cmp >= 0;
  }
  return false;
}

std::string IfClip::DisplayName(Clip&) { return "if " + ConditionText(); }

// A false condition requests Break and returns false, so the caller sees both signals together.
bool IfClip::Start() {
  if (Compare()) return true;
  Break();
  return false;
}

std::string WhileClip::DisplayName(Clip&) { return "while " + ConditionText(); }

bool WhileClip::Start() {
  if (Compare()) return true;
  Break();
  return false;
}

// Evaluates the condition again with the current variables, so changes made in the loop body
// decide whether it runs once more.
bool WhileClip::End() {
  if (!Compare()) return true;
  Continue();
  return false;
}

std::string MuteClip::DisplayName(Clip&) { return (UnMute ? "unmute" : "mute") + ConditionText(); }

// Returns true on every path: a false condition, a missing timeline or an unknown group leaves the
// tracks as they are and does not hold up the program. An empty or "-" Target selects the clip's
// own track, any other text a whole group.
bool MuteClip::Start() {
  if (!Compare()) return true;
  if (!Target.empty() && Target != "-") {
    engine::timeline::TimelineAsset* timeline = ContextOf(*this).Timeline();
    if (!timeline) return true;
    auto found = attribute::TrackAttribute::FindGroup(*timeline, Target);
    if (!found) return true;
    for (engine::timeline::Track* t : *found) t->SetMuted(!UnMute);
  } else if (_track) {
    _track->SetMuted(!UnMute);
  }
  return true;
}

// Evaluated afresh on each call, so a count taken from a variable can change while the loop is
// running.
std::int32_t RepeatClip::GetCount() const { return ParameterUtils::GetInt(Count, ContextOf(*this)); }

std::string RepeatClip::DisplayName(Clip&) { return "repeat (" + ParameterUtils::GetDisplayName(Count) + ")"; }

bool RepeatClip::Start() {
  if (GetCount() != 0) return true;
  Break();
  return false;
}

// _index counts finished passes. With a count of 3, End sees 1 and 2 and continues, then sees 3
// and lets the program go on, which makes three passes.
bool RepeatClip::End() {
  _index = base::WrapAdd(_index, 1);
  if (_index < GetCount()) {
    Continue();
    return false;
  }
  // Cleared here so that the next time the loop is entered it counts from the beginning.
  _index = 0;
  return true;
}

std::string JumpClip::DisplayName(Clip&) { return "->" + JumpTo; }

bool JumpClip::Start() {
  ContextOf(*this).Jump(JumpTo);
  return false;
}

namespace {

// One generator serves all clips. The fixed seed makes the sequence of keys repeat from run to
// run, so uniqueness rests on the lookup in EventCheck and not on randomness.
std::mt19937& KeyRandom() {
  static std::mt19937 random(0);
  return random;
}

// Exists for the side effect of its initializer, which registers a callback that puts the
// generator back to its starting seed.
[[maybe_unused]] const bool kResetKeys =
    base::RegisterReset(base::Layer::Game, "EventClip keys", [] { KeyRandom().seed(0); });

std::string NewKey() {
  std::uniform_int_distribution<int> d(0, 9999999);
  return std::to_string(d(KeyRandom()));
}

}  // namespace

void EventClip::SeedKeys(std::uint32_t seed) { KeyRandom().seed(seed); }

// Looks the entry up by key on each call and keeps no pointer, because EventCheck and
// EventDestroyCheck change the container. Null means no data component or no entry for the key.
engine::timeline::PersistentEvent* EventClip::Event() const {
  scenes::timeline::TimelineEventData* data = TempObject.Get();
  if (!data) return nullptr;
  auto* entry = data->Find(EventKey);
  return entry ? &entry->Event : nullptr;
}

// Ensures that the target has a TimelineEventData component and that this clip has an entry in it.
// Running it again is harmless to an existing entry, since EventCheck returns early when the key
// is found. A null target leaves TempObject as it was.
void EventClip::Prepare(engine::Node* target) {
  if (!target) return;
  auto* data = target->GetComponent<scenes::timeline::TimelineEventData>();
  if (!data) data = target->AddComponent<scenes::timeline::TimelineEventData>();
  TempObject = engine::Ref<scenes::timeline::TimelineEventData>(data);
  EventCheck();
}

std::string EventClip::DisplayName(Clip&) {
  engine::Node* target = _target.Get();
  // Building the caption can therefore add the component and create a key and entry on the node,
  // not just read them.
  Prepare(target);
  engine::timeline::PersistentEvent* event = Event();
  if (!target || !event || event->GetPersistentEventCount() == 0) return "None Event";
  // Only the first persistent method is named, even if the event has several.
  return "!" + event->GetPersistentMethodName(0);
}

void EventClip::Create(Director&, engine::Node* target) { Prepare(target); }

bool EventClip::Start() {
  if (engine::timeline::PersistentEvent* event = Event()) event->Invoke();
  return true;
}

// Keeps a key that already has an entry, so clips carrying the same key share one event. An empty
// key, or one unknown to this component, is replaced by a new key with an empty event.
void EventClip::EventCheck() {
  scenes::timeline::TimelineEventData* data = TempObject.Get();
  if (!data) return;
  if (!EventKey.empty() && data->Find(EventKey)) return;
  // On a collision more digits are appended instead of drawing a replacement: if "42" is taken and
  // the next draw is 7, the key becomes "427". The loop ends only once the key is free, which
  // keeps names unique within the component.
  EventKey = NewKey();
  while (data->Find(EventKey)) EventKey += NewKey();
  data->TimelineEvents.push_back({EventKey, {}});
}

// Removes entries that no EventClip in the director's timeline refers to. Keys are gathered from
// all leaf tracks first, because entries of other clips on the same node must survive. Without a
// director or asset the set stays empty and all entries are removed.
void EventClip::EventDestroyCheck() {
  scenes::timeline::TimelineEventData* data = TempObject.Get();
  if (!data || !data->GetNode()) return;
  auto* director = data->GetNode()->GetComponent<Director>();
  std::set<std::string> keys;
  if (director && director->asset()) {
    for (engine::timeline::Track* t : director->asset()->LeafTracks()) {
      for (const auto& c : t->Clips()) {
        if (auto* e = dynamic_cast<EventClip*>(c->asset.get())) keys.insert(e->EventKey);
      }
    }
  }
  std::erase_if(data->TimelineEvents, [&](const auto& e) { return !keys.contains(e.Name); });
}

}  // namespace operators::control

namespace operators::process {

std::string AssignClip::DisplayName(Clip&) { return Dst + " = " + ParameterUtils::GetDisplayName(Src); }

bool AssignClip::Start() {
  ProgramContext& c = ContextOf(*this);
  VariableValue current = c.Get(Dst);
  // The destination's present value supplies the kind that Src is read as, so a variable holding
  // None gives nothing to convert to.
  if (KindOf(current) == ValueKind::None) throw ProgramError("The assignment's destination " + Dst + " holds no value.");
  c.Set(Dst, ParameterUtils::GetValue(Src, c, KindOf(current)));
  return true;
}

std::string CalcClip::GetOperatorString() const {
  switch (Op) {
    case OperatorType::Assign: return "=";
    case OperatorType::Add: return "+=";
    case OperatorType::Subtract: return "-=";
    case OperatorType::Multiply: return "*=";
    case OperatorType::Divide: return "/=";
    case OperatorType::Remainder: return "%=";
  }
  return "";
}

std::string CalcClip::DisplayName(Clip&) {
  return Dst + " " + GetOperatorString() + " " + ParameterUtils::GetDisplayName(Src);
}

namespace {

// Shared by float and double. Remainder uses std::fmod, whose result takes the sign of the left
// operand: -7 and 3 give -1.
template <class T>
T Arithmetic(T current, CalcClip::OperatorType op, T src) {
  using Op = CalcClip::OperatorType;
  switch (op) {
    case Op::Assign: return src;
    case Op::Add: return current + src;
    case Op::Subtract: return current - src;
    case Op::Multiply: return current * src;
    case Op::Divide: return current / src;
    case Op::Remainder: return std::fmod(current, src);
  }
  return 0;
}

}  // namespace

// Reads src as the kind of current and calculates in that kind, so the destination normally keeps
// its type. The exception is assigning an absent string, which yields None. Kinds without
// arithmetic return current unchanged.
VariableValue CalcClip::Calc(const VariableValue& current, OperatorType op, const std::string& src,
                             const ProgramContext& context) {
  switch (KindOf(current)) {
    case ValueKind::Int: {
      std::int32_t a = std::get<std::int32_t>(current);
      std::int32_t b = ParameterUtils::GetInt(src, context);
      switch (op) {
        case OperatorType::Assign: return b;
        // Integer arithmetic goes through the base helpers because signed overflow is undefined
        // behaviour with the plain C++ operators.
        case OperatorType::Add: return base::WrapAdd(a, b);
        case OperatorType::Subtract: return base::WrapSub(a, b);
        case OperatorType::Multiply: return base::WrapMul(a, b);
        // When the checked helpers give no result, division yields 0 and remainder leaves the left
        // operand.
        case OperatorType::Divide: return base::CheckedDiv(a, b).value_or(0);
        case OperatorType::Remainder: return base::CheckedRem(a, b).value_or(a);
      }
      return 0;
    }
    case ValueKind::Float:
      return Arithmetic(std::get<float>(current), op, ParameterUtils::GetFloat(src, context));
    case ValueKind::Double:
      return Arithmetic(std::get<double>(current), op, ParameterUtils::GetDouble(src, context));
    case ValueKind::String: {
      std::optional<std::string> b = ParameterUtils::GetString(src, context);
      // Assign keeps the difference between absent text and text, while Add treats absent text as
      // empty. The remaining operators leave a string unchanged.
      if (op == OperatorType::Assign) return b ? VariableValue(*b) : VariableValue{};
      if (op == OperatorType::Add) return std::get<std::string>(current) + b.value_or("");
      return current;
    }
    case ValueKind::Bool: {
      bool a = std::get<bool>(current);
      bool b = ParameterUtils::GetBool(src, context);
      // Booleans map the operators to logic: Add is OR, Multiply is AND, and Subtract and Divide
      // are their negations. With true and false, Add gives true, Subtract false, Multiply false
      // and Divide true. Remainder keeps the current value.
      switch (op) {
        case OperatorType::Assign: return b;
        case OperatorType::Add: return a || b;
        case OperatorType::Subtract: return !(a || b);
        case OperatorType::Multiply: return a && b;
        case OperatorType::Divide: return !(a && b);
        default: return current;
      }
    }
    default:
      return current;
  }
}

bool CalcClip::Start() {
  ProgramContext& c = ContextOf(*this);
  VariableValue current = c.Get(Dst);
  // With no kind to calculate in, None is written back and Src is not evaluated. AssignClip and
  // CastClip throw in this case.
  if (KindOf(current) == ValueKind::None) {
    c.Set(Dst, VariableValue{});
    return true;
  }
  c.Set(Dst, Calc(current, Op, Src, c));
  return true;
}

std::string CastClip::GetTypeString() const {
  switch (Type) {
    case CastType::Int: return "(int)";
    case CastType::Float: return "(float)";
    case CastType::Double: return "(double)";
    case CastType::String: return "(string)";
    case CastType::Bool: return "(bool)";
  }
  return "()";
}

std::string CastClip::DisplayName(Clip&) { return Dst + " = " + GetTypeString() + Src; }

// Converts by way of text: Src is first rendered as a string and then parsed as the requested
// kind, so the result depends on the string format and not on a numeric cast.
VariableValue CastClip::Cast(ValueKind kind) const {
  return VariableUtils::ConvertFromString(ParameterUtils::GetStringValue(Src, ContextOf(*this)), kind);
}

bool CastClip::Start() {
  ProgramContext& c = ContextOf(*this);
  VariableValue current = c.Get(Dst);
  if (KindOf(current) == ValueKind::None) throw ProgramError("The cast's destination " + Dst + " holds no value.");
  // The conversion targets the destination's current type; `Type` only names the caption.
  c.Set(Dst, Cast(KindOf(current)));
  return true;
}

}  // namespace operators::process

namespace attribute {

namespace {

// Both pointers can be null independently of the split: type when the name is not registered,
// method when the type is unknown or has no such method.
struct MethodRef {
  const reflect::TypeInfo* type = nullptr;
  const reflect::MethodInfo* method = nullptr;
  std::string methodName;
};

// Steps shared by GetMethod and Invoke: the type by name and its registered method.
std::optional<MethodRef> Lookup(const std::string& text, bool& splitOk) {
  std::size_t slash = text.find('/');
  splitOk = slash != std::string::npos;
  if (!splitOk) return std::nullopt;
  std::string typeName = text.substr(0, slash);
  std::size_t next = text.find('/', slash + 1);
  // Only the first two parts count. "Door/Open/x" gives type "Door" and method "Open", and
  // "Door/Open" gives the same.
  std::string methodName = text.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
  MethodRef ref;
  ref.type = reflect::FindType(typeName);
  ref.methodName = methodName;
  if (ref.type) ref.method = ref.type->FindMethod(methodName);
  return ref;
}

// Tells parameters that are filled from the ObjectArguments references from those filled from
// text.
bool IsEngineObject(const reflect::TypeRef& t) {
  return t.type == reflect::ValueType::Object && t.object_type &&
         t.object_type->IsA(reflect::TypeOf<engine::Object>());
}

// A text argument for a parameter: a literal converted to the parameter's type, a variable
// as stored (none when undeclared).
reflect::Value TextArgument(const std::string& text, const ProgramContext& context, const reflect::TypeRef& t) {
  if (ParameterUtils::IsVariable(text)) {
    // An undeclared variable yields a null argument here instead of an error, and a declared one
    // is passed in its stored kind, without conversion to the parameter's type.
    const VariableValue* v = context.Variables().get(text.substr(1));
    return v ? ToReflect(*v) : reflect::Value{};
  }
  switch (t.type) {
    // Text that does not parse falls back to false or zero, so a malformed literal does not stop
    // the call.
    case reflect::ValueType::Bool: return reflect::Value(base::TryParseBool(text).value_or(false));
    case reflect::ValueType::Int32: return reflect::Value(base::TryParseInt32(text).value_or(0));
    case reflect::ValueType::Int64: return reflect::Value(base::TryParseInt64(text).value_or(0));
    case reflect::ValueType::Float: return reflect::Value(base::TryParseFloat(text).value_or(0.0f));
    case reflect::ValueType::Double: return reflect::Value(base::TryParseDouble(text).value_or(0.0));
    case reflect::ValueType::String:
      if (text.empty()) return {};
      return reflect::Value(text);
    // Enum and Any parameters receive the raw text; no conversion happens at this point.
    case reflect::ValueType::Enum:
    case reflect::ValueType::Any: return reflect::Value(text);
    default: return {};
  }
}

}  // namespace

const reflect::MethodInfo* FunctionOperator::GetMethod() const {
  bool split = false;
  auto ref = Lookup(Method, split);
  return ref ? ref->method : nullptr;
}

// Resolves the method, finds a component to call it on, builds the arguments in parameter order,
// and stores the result if a return variable is named. A null target or a Method without a slash
// ends quietly, while too few text arguments throw.
void FunctionOperator::Invoke(engine::Node* target, ProgramContext& context, const Director& resolver) const {
  if (!target) return;
  // Lookup can find only registered types, so registration has to come before it.
  engine::timeline::RegisterSceneTypes();
  bool split = false;
  auto ref = Lookup(Method, split);
  if (!split) return;
  reflect::Value self;
  if (ref->type) {
    for (int i = 0; i < target->ComponentCount(); ++i) {
      engine::Component* c = target->GetComponentAt(i);
      // typeid on the dereferenced component gives its dynamic type, so a component of a derived
      // type also matches. The first match in component order receives the call.
      const reflect::TypeInfo* t = reflect::registry::Find(typeid(*c));
      if (t && t->IsA(ref->type)) {
        self = engine::timeline::ObjectValue(c);
        break;
      }
    }
  }
  // self is still null if the type name is unknown or no component on the target matches it.
  if (self.IsNull()) {
    ::core::Debug::LogWarning("Target is already destroyed.");
    return;
  }
  if (!ref->method) return;
  const auto& parameters = ref->method->parameters;
  const engine::timeline::ExposedReference<engine::Object>* objects[] = {&ObjectArguments0, &ObjectArguments1,
                                                                         &ObjectArguments2, &ObjectArguments3};
  // Object arguments have a counter of their own, while text arguments use the parameter position.
  // For parameters (int, object, string) the call takes Arguments[0], ObjectArguments0 and
  // Arguments[2]; Arguments[1] is skipped but must keep its place.
  std::size_t nextObject = 0;
  std::vector<reflect::Value> args;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (IsEngineObject(parameters[i])) {
      // There are four object slots. A fifth object parameter adds nothing, which leaves args
      // short and is caught by the size test after the loop.
      if (nextObject < 4) args.push_back(engine::timeline::ObjectValue(objects[nextObject++]->Resolve(resolver)));
      continue;
    }
    if (i >= Arguments.size()) throw ProgramError("The arguments of " + Method + " are fewer than its parameters.");
    args.push_back(TextArgument(Arguments[i], context, parameters[i]));
  }
  if (args.size() != parameters.size()) {
    ::core::Debug::LogWarning("Mismatched number of parameters.");
    return;
  }
  reflect::Value result = *reflect::Invoke(self, ref->methodName, args);
  // The result is stored only in a variable that already exists; a call never declares one.
  if (!Return.empty() && context.Exist(Return)) context.Set(Return, FromReflect(result, ref->method->result));
}

}  // namespace attribute

namespace operators::function {

std::string FunctionClip::DisplayName(Clip&) {
  std::size_t slash = Function.Method.find('/');
  if (slash == std::string::npos) return "-";
  std::size_t next = Function.Method.find('/', slash + 1);
  return Function.Method.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1) + "()";
}

// Keeps references for Start, which needs the director to resolve object arguments and tests that
// it still exists.
void FunctionClip::Create(Director& graph, engine::Node* target) {
  Graph = engine::Ref<Director>(&graph);
  Target = engine::Ref<engine::Node>(target);
}

bool FunctionClip::Start() {
  Director* graph = Graph.Get();
  if (!graph) {
    ::core::Debug::LogWarning("FunctionClip is invalid.");
    return false;
  }
  Function.Invoke(Target.Get(), ContextOf(*this), *graph);
  return true;
}

}  // namespace operators::function

namespace operators::animator {

namespace {

// Gives null both for a missing node and for a node without an Animator, so callers need one test.
engine::media::Animator* AnimatorOf(engine::Node* target) {
  return target ? target->GetComponent<engine::media::Animator>() : nullptr;
}

// Pauses the director, waits for the state and resumes it. The wait ends early when its host
// is deactivated or destroyed, and the director is resumed then too.
engine::Task<void> Hold(engine::Ref<engine::Node> target, std::string state, int layer,
                        engine::Ref<Director> director) {
  // Arguments are taken by value because the coroutine can outlive the call that started it.
  // Without an animator it finishes before the pause, so the director is left running.
  engine::Node* node = target.Get();
  engine::media::Animator* animator = AnimatorOf(node);
  if (!animator) co_return;
  engine::Component* host = node->GetComponentAt(0);
  if (Director* d = director.Get()) d->Pause();
  co_await ::core::MonoBehaviourExtensions::WaitAnimator(host, animator, std::move(state), layer);
  // The director is looked up again after the wait, since it may have been destroyed in the
  // meantime.
  if (Director* d = director.Get()) d->Resume();
}

}  // namespace

std::string AnimatorWaitClip::DisplayName(Clip&) { return "[A] Wait " + WaitState; }

engine::Task<void> AnimatorWaitClip::Wait() {
  ProgramContext* c = Context();
  return Hold(_target, WaitState, Layer, engine::Ref<Director>(c ? c->PlayableDirector() : nullptr));
}

bool AnimatorWaitClip::Start() {
  // An empty state means there is nothing to wait for. Otherwise the wait runs detached and Start
  // returns false while Hold pauses and later resumes the director.
  if (WaitState.empty()) return true;
  engine::Forget(Wait());
  return false;
}

std::string AnimatorPlayClip::DisplayName(Clip&) { return "[A] Play " + PlayState; }

bool AnimatorPlayClip::Start() {
  engine::media::Animator* a = AnimatorOf(_target.Get());
  if (!a) return true;
  a->Play(PlayState, Layer);
  // Play comes first so that the wait, if a WaitState is set, begins after the new state was
  // requested.
  return AnimatorWaitClip::Start();
}

std::string AnimatorParameterClip::DisplayName(Clip&) { return "[A] " + Key + " = " + Value; }

bool AnimatorParameterClip::Start() {
  engine::media::Animator* a = AnimatorOf(_target.Get());
  if (!a) return true;
  ProgramContext& c = ContextOf(*this);
  switch (Type) {
    case ParameterType::Float:
      a->SetFloat(Key, ParameterUtils::GetFloat(Value, c));
      break;
    case ParameterType::Integer:
      a->SetInteger(Key, ParameterUtils::GetInt(Value, c));
      break;
    case ParameterType::Bool:
      a->SetBool(Key, ParameterUtils::GetBool(Value, c));
      break;
    case ParameterType::Trigger:
      // A trigger has no value to store, so true sets it and false resets it.
      if (ParameterUtils::GetBool(Value, c)) {
        a->SetTrigger(Key);
      } else {
        a->ResetTrigger(Key);
      }
      break;
  }
  return AnimatorWaitClip::Start();
}

}  // namespace operators::animator

namespace operators::animation {

namespace {

float Clamp01(float a) { return std::clamp(a, 0.0f, 1.0f); }

// The clamp keeps the result between a and b: from 10 to 30, t = 0.25 gives 15, and t = 1.2 gives
// 30.
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Normalised interpolation along the shorter arc.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
  t = Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q describe the same rotation. A negative dot product means b lies on the far side, so
  // its sign is flipped to take the shorter way round.
  float s = dot < 0 ? -1.0f : 1.0f;
  engine::Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                       a.w + (s * b.w - a.w) * t};
  return q.Normalized();
}

// Packs the two-dimensional size into a Vector3 so that Lerp can be reused; z is unused.
engine::Vector3 SizeOf(const engine::Node& n) {
  engine::RectTransform* rt = n.GetRectTransform();
  if (!rt) return {};
  return {rt->SizeDelta().x, rt->SizeDelta().y, 0};
}

}  // namespace

std::string ChangeRectTransform::DisplayName(Clip&) {
  engine::Node* to = _toRectTransform.Get();
  return to ? to->Name() : "None Target";
}

void ChangeRectTransform::Create(Director& graph, engine::Node* target) {
  _fromRectTransform = engine::Ref<engine::Node>(target);
  _toRectTransform = engine::Ref<engine::Node>(Recttransform.Resolve(graph));
}

// Records the starting state once. Process blends from this record and not from the current
// transform, otherwise each step would build on the last and distort the curve.
bool ChangeRectTransform::Start() {
  engine::Node* from = _fromRectTransform.Get();
  if (!from) return true;
  startPosition = from->Position();
  startSize = SizeOf(*from);
  startScale = from->LocalScale();
  startRotation = from->Rotation();
  initialize = true;
  return true;
}

// The destination is read on each call, so a target that moves during the clip is followed.
// Nothing happens before Start has recorded the initial values or after End has cleared the flag.
void ChangeRectTransform::Process(double t) {
  if (!initialize) return;
  engine::Node* from = _fromRectTransform.Get();
  engine::Node* to = _toRectTransform.Get();
  if (!from || !to) return;
  float a = curve.Evaluate(static_cast<float>(t));
  if (changePosition) from->SetPosition(Lerp(startPosition, to->Position(), a));
  if (changeSize && from->GetRectTransform()) {
    engine::Vector3 s = Lerp(startSize, SizeOf(*to), a);
    from->GetRectTransform()->SetSizeDelta({s.x, s.y});
  }
  if (changeScale) from->SetLocalScale(Lerp(startScale, to->LocalScale(), a));
  if (changeRotation) from->SetRotation(Nlerp(startRotation, to->Rotation(), a));
}

bool ChangeRectTransform::End() {
  engine::Node* from = _fromRectTransform.Get();
  engine::Node* to = _toRectTransform.Get();
  if (from && to) {
    // Sets the exact destination values, since the last Process call need not fall on the end of
    // the curve, nor the curve end at 1.
    if (changePosition) from->SetPosition(to->Position());
    if (changeSize && from->GetRectTransform() && to->GetRectTransform()) {
      from->GetRectTransform()->SetSizeDelta(to->GetRectTransform()->SizeDelta());
    }
    if (changeScale) from->SetLocalScale(to->LocalScale());
    if (changeRotation) from->SetRotation(to->Rotation());
  }
  initialize = false;
  return true;
}

std::string MaterialAnimationClip::DisplayName(Clip&) { return Material ? Material->Name() : "None Material"; }

// The blend is not clamped, unlike the transform blend above: with start 0, end 10 and a curve
// value of 1.2 the property is set to 12. Inactive properties are left alone.
void MaterialAnimationClip::Process(double t) {
  if (!Material) return;
  float a = Curve.Evaluate(static_cast<float>(t));
  for (const ShaderAnimationProperty& p : ShaderAnimationProperties) {
    if (p.active) Material->SetFloat(p.Name, p.start + (p.end - p.start) * a);
  }
}

}  // namespace operators::animation

namespace operators::system {

std::string LogClip::DisplayName(Clip&) { return "Log(" + ParameterUtils::GetDisplayName(Log) + ")"; }

// Stores the evaluated text in Resolved; this method itself prints nothing.
bool LogClip::Start() {
  Resolved = ParameterUtils::GetStringValue(Log, ContextOf(*this));
  return true;
}

}  // namespace operators::system

}  // namespace programmable_timeline
