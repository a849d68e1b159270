/*
 * Runs the programmable tracks of a director as one program. A registry maps each director to a
 * shared context: the first track built creates it, later ones join it, and values set beforehand
 * wait in a second map until then. Every track's mixer holds that context and executes it when its
 * frame is processed, while clips reach it through weak references to read state or jump in time.
 * The last part resolves track paths, and lists paths and labels for choosing.
 */
#include "ui/timeline/programmable_track.h"

#include <algorithm>

#include "base/reset_registry.h"

namespace programmable_timeline::core::clip {

using engine::timeline::Clip;
using engine::timeline::Director;

std::string OperatorClip::DisplayName(Clip& clip) { return clip.caption; }
void OperatorClip::Create(Director&, engine::Node*) {}
void OperatorClip::Initialize(Clip&) {}
bool OperatorClip::Start() { return true; }

// Has to run before CreatePlayable, which hands the target stored here to Create. The fields are
// set before the Initialize hook, so an override can already use Context, TargetObject and
// OwnTrack.
void OperatorClip::_Initialize(const std::shared_ptr<ProgramContext>& context, Clip& clip, engine::Node* target,
                               program::ProgrammableTrack* track) {
  _programContext = context;
  _target = engine::Ref<engine::Node>(target);
  _track = track;
  Initialize(clip);
}

// The owner argument is ignored in favour of the target from _Initialize. Each playable gets its
// own copy of Template.
engine::timeline::PlayableBehaviourPtr OperatorClip::CreatePlayable(Director& director, engine::Node*, Clip&) {
  Create(director, _target.Get());
  return std::make_shared<OperatorBehaviour>(*Template);
}

// Continue and Break jump to these copies, so an override that skips this leaves both at 0. A clip
// moved later is noticed only at the next Initialize.
void BlockClip::Initialize(Clip& clip) {
  start = clip.start;
  end = clip.end;
}

bool BlockClip::End() { return true; }

// Jumps back to the block's start, while Break jumps to its end. Both do nothing once the context
// is gone.
void BlockClip::Continue() {
  if (ProgramContext* c = Context()) c->Jump(start);
}

void BlockClip::Break() {
  if (ProgramContext* c = Context()) c->Jump(end);
}

void ProcessClip::Process(double) {}

}  // namespace programmable_timeline::core::clip

namespace programmable_timeline::core::program {

using engine::timeline::Director;

namespace {

// The map key is a bare address, so the reference beside the value is what tells whether that
// director still exists.
template <class V>
struct Entry {
  engine::Ref<Director> director;
  V value;
};

// The contexts map holds shared ownership, whereas tracks and clips hold weak references. Dropping
// an entry therefore frees the context unless a mixer or a caller still holds it.
struct Registries {
  std::map<const Director*, Entry<std::shared_ptr<ProgramContext>>> contexts;
  std::map<const Director*, Entry<base::OrderedMap<std::string, VariableValue>>> preVariables;

  // A destroyed director's entries go, so that a new director at the same address starts
  // afresh.
  void Sweep() {
    std::erase_if(contexts, [](const auto& e) { return !e.second.director.IsAlive(); });
    std::erase_if(preVariables, [](const auto& e) { return !e.second.director.IsAlive(); });
  }
};

Registries& State() {
  static Registries r;
  return r;
}

// The constant exists for its initializer, which registers the reset at program start; its value
// is never read.
[[maybe_unused]] const bool kReset = base::RegisterReset(base::Layer::Game, "ProgrammableTrack", [] {
  ProgrammableTrack::Reset();
});

}  // namespace

const std::vector<std::string>& ProgrammableTrack::ClipKinds() {
  static const std::vector<std::string> kinds = {
      "LabelClip",          "JumpClip",        "IfClip",           "WhileClip",
      "RepeatClip",         "CalcClip",        "CastClip",         "FunctionClip",
      "EventClip",          "MaterialAnimationClip", "AnimatorWaitClip", "AnimatorPlayClip",
      "AnimatorParameterClip", "LogClip",     "ProcessClip",      "MuteClip"};
  return kinds;
}

// Sweeping first means a lookup never returns the context of a destroyed director. The pointer is
// only compared, not followed.
std::shared_ptr<ProgramContext> ProgrammableTrack::GetContext(const Director* director) {
  Registries& r = State();
  r.Sweep();
  auto it = r.contexts.find(director);
  return it == r.contexts.end() ? nullptr : it->second.value;
}

// The result points into the registry. It stays valid while other directors' entries come and go,
// but not after CreateMixer takes the values, the director is destroyed and swept, or Reset runs.
base::OrderedMap<std::string, VariableValue>* ProgrammableTrack::PreVariables(const Director* director) {
  Registries& r = State();
  r.Sweep();
  auto it = r.preVariables.find(director);
  return it == r.preVariables.end() ? nullptr : &it->second.value;
}

base::OrderedMap<std::string, VariableValue>& ProgrammableTrack::AddPreVariables(Director* director) {
  Registries& r = State();
  r.Sweep();
  auto [it, added] = r.preVariables.try_emplace(director);
  // Sweep judges the entry by this reference, so a new entry needs it before the next registry
  // call. An existing entry keeps its values.
  if (added) it->second.director = engine::Ref<Director>(director);
  return it->second.value;
}

int ProgrammableTrack::RegisteredDirectorCount() {
  Registries& r = State();
  r.Sweep();
  // Collecting keys in a map counts a director once even if it is in both registries: contexts for
  // A and B with values for B and C give 3.
  std::map<const Director*, bool> all;
  for (const auto& e : r.contexts) all[e.first] = true;
  for (const auto& e : r.preVariables) all[e.first] = true;
  return static_cast<int>(all.size());
}

void ProgrammableTrack::Reset() {
  Registries& r = State();
  r.contexts.clear();
  r.preVariables.clear();
}

// The order matters: find or create the context, apply the waiting values, share the declaration
// lists, then compile the track's clips. Only a director's first track supplies declarations; a
// later track has its own lists replaced by the context's.
std::unique_ptr<engine::timeline::MixerBehaviour> ProgrammableTrack::CreateMixer(Director& director,
                                                                               engine::Node* binding) {
  Registries& r = State();
  r.Sweep();
  auto it = r.contexts.find(&director);
  if (it == r.contexts.end()) {
    if (!ConstVariables) ConstVariables = std::make_shared<std::vector<VariableDeclaration>>();
    if (!LocalVariables) LocalVariables = std::make_shared<std::vector<VariableDeclaration>>();
    auto context = std::make_shared<ProgramContext>(&director, ConstVariables, LocalVariables);
    it = r.contexts.emplace(&director, Entry<std::shared_ptr<ProgramContext>>{engine::Ref<Director>(&director), context})
             .first;
  }
  std::shared_ptr<ProgramContext> context = it->second.value;
  _context = context;
  auto pre = r.preVariables.find(&director);
  if (pre != r.preVariables.end()) {
    // The values are moved out before the erase ends the entry's life. Since the entry is gone
    // afterwards, they are applied once, and a later rebuild does not set them again.
    base::OrderedMap<std::string, VariableValue> values = std::move(pre->second.value);
    r.preVariables.erase(pre);
    for (auto& [name, value] : values) context->Set(name, value);
  }
  ConstVariables = context->ConstVariables();
  LocalVariables = context->LocalVariables();
  // Without a binding, the clips act on the director's own node.
  context->Initialize(*this, Clips(), binding ? binding : director.GetNode());
  auto mixer = std::make_unique<ProgrammableMixerBehaviour>();
  mixer->Initialize(context);
  return mixer;
}

// The mixer inputs and their weights are not used; the context decides what runs. Tracks of one
// director call Execute on the same context.
void ProgrammableMixerBehaviour::ProcessFrame(const engine::timeline::MixerFrame&) {
  if (_context) _context->Execute();
}

}  // namespace programmable_timeline::core::program

namespace programmable_timeline::attribute {

using engine::timeline::GroupTrack;
using engine::timeline::Track;
using engine::timeline::TrackPtr;

namespace {

using Found = std::optional<std::vector<Track*>>;

// Declared ahead because SearchGroup and SearchList call each other, one path part deeper each
// time.
Found SearchGroup(const GroupTrack& group, const std::vector<std::string>& parts, std::size_t i);

Found SearchList(const std::vector<TrackPtr>& tracks, const std::vector<std::string>& parts, std::size_t i) {
  for (const TrackPtr& t : tracks) {
    if (t->Name() != parts[i]) continue;
    // The last part may name a group too, which is then returned itself rather than its children.
    if (i + 1 == parts.size()) return std::vector<Track*>{t.get()};
    // A group with parts left commits to it; a track with parts left is passed over.
    if (t->IsGroup()) return SearchGroup(static_cast<const GroupTrack&>(*t), parts, i + 1);
  }
  return std::nullopt;
}

// The star is special only as the last part inside a group; elsewhere it is compared as an
// ordinary name. An empty group gives an empty list, which differs from the nullopt of a path not
// found.
Found SearchGroup(const GroupTrack& group, const std::vector<std::string>& parts, std::size_t i) {
  if (i + 1 == parts.size() && parts[i] == "*") return TrackAttribute::GetChildTracksAll(group);
  return SearchList(group.Children(), parts, i);
}

void CollectLeaves(const GroupTrack& group, std::vector<Track*>& out) {
  for (const TrackPtr& t : group.Children()) {
    if (t->IsGroup()) {
      CollectLeaves(static_cast<const GroupTrack&>(*t), out);
    } else {
      out.push_back(t.get());
    }
  }
}

void AddGroupPaths(const std::string& prefix, const GroupTrack& group, std::vector<std::string>& out) {
  std::string path = prefix + group.Name();
  out.push_back(path + "/*");
  for (const TrackPtr& t : group.Children()) {
    if (t->IsGroup()) {
      AddGroupPaths(path + "/", static_cast<const GroupTrack&>(*t), out);
    } else {
      out.push_back(path + "/" + t->Name());
    }
  }
}

}  // namespace

// Splits at each slash, so A/B/x becomes three parts. Even an empty path yields one empty part,
// which keeps the first index in SearchList valid.
std::optional<std::vector<Track*>> TrackAttribute::FindGroup(const engine::timeline::TimelineAsset& timeline,
                                                             const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    std::size_t slash = path.find('/', from);
    parts.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return SearchList(timeline.RootTracks(), parts, 0);
}

std::vector<Track*> TrackAttribute::GetChildTracksAll(const GroupTrack& group) {
  std::vector<Track*> out;
  CollectLeaves(group, out);
  return out;
}

// The list starts with a dash as the entry that names no track, and holds nothing else when the
// context has no timeline.
std::vector<std::string> TrackAttribute::GetTrackGroupPaths(const core::program::ProgramContext& context) {
  std::vector<std::string> out{"-"};
  const engine::timeline::TimelineAsset* timeline = context.Timeline();
  if (!timeline) return out;
  for (const TrackPtr& t : timeline->RootTracks()) {
    if (t->IsGroup()) {
      AddGroupPaths("", static_cast<const GroupTrack&>(*t), out);
    } else {
      out.push_back(t->Name());
    }
  }
  return out;
}

std::vector<std::string> LabelAttribute::GetLabels(const core::program::ProgramContext& context) {
  std::vector<std::string> out{"-"};
  for (const auto& [name, time] : context.Labels()) out.push_back(name);
  return out;
}

}  // namespace programmable_timeline::attribute
