// The programmable track and the base classes of its operator clips. Building a director's
// graph creates (or reuses) the director's program context and compiles each programmable
// track into it, before the track's clips get their playables.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"
#include "ui/timeline/program_context.h"

namespace programmable_timeline::core::clip {

using program::ProgramContext;

// The empty playable behaviour of every operator clip.
class OperatorBehaviour : public engine::timeline::PlayableBehaviour {};

class OperatorClip : public engine::timeline::ClipAsset {
 public:
  std::shared_ptr<OperatorBehaviour> Template = std::make_shared<OperatorBehaviour>();

  ProgramContext* Context() const { return _programContext.lock().get(); }
  engine::Node* TargetObject() const { return _target.Get(); }
  // The track the clip was compiled from (its mute flag, its asset).
  program::ProgrammableTrack* OwnTrack() const { return _track; }

  // The caption; the default keeps the clip's current caption.
  virtual std::string DisplayName(engine::timeline::Clip& clip);
  // When the clip's playable is made, with the director's references and the target.
  virtual void Create(engine::timeline::Director& graph, engine::Node* target);
  virtual void Initialize(engine::timeline::Clip& clip);
  // True lets the pass go on; false ends it after the current instant.
  virtual bool Start();
  // Mute operators run on muted tracks too.
  virtual bool IsMuteOperator() const { return false; }

  void _Initialize(const std::shared_ptr<ProgramContext>& context, engine::timeline::Clip& clip, engine::Node* target,
                   program::ProgrammableTrack* track);

  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director& director, engine::Node* owner,
                                                        engine::timeline::Clip& clip) override;

 protected:
  std::weak_ptr<ProgramContext> _programContext;
  engine::Ref<engine::Node> _target;
  program::ProgrammableTrack* _track = nullptr;
};

class BlockClip : public OperatorClip {
 public:
  double start = 0;
  double end = 0;

  void Initialize(engine::timeline::Clip& clip) override;
  virtual bool End();
  void Continue();
  void Break();
};

class ProcessClip : public BlockClip {
 public:
  // t: the position in the clip, 0 to 1.
  virtual void Process(double t);
};

// A label: not an operator; its start names a time of the director.
class LabelClip : public engine::timeline::ClipAsset {
 public:
  std::shared_ptr<OperatorBehaviour> Template = std::make_shared<OperatorBehaviour>();
  std::string Label;

  std::string Caption() const { return Label + ":"; }
};

}  // namespace programmable_timeline::core::clip

namespace programmable_timeline::core::program {

class ProgrammableMixerBehaviour : public engine::timeline::MixerBehaviour {
 public:
  void Initialize(std::shared_ptr<ProgramContext> context) { _context = std::move(context); }
  void ProcessFrame(const engine::timeline::MixerFrame&) override;

 private:
  std::shared_ptr<ProgramContext> _context;
};

class ProgrammableTrack : public engine::timeline::Track, public std::enable_shared_from_this<ProgrammableTrack> {
 public:
  using Track::Track;

  // The clip kinds offered by the editing tool, in order.
  static const std::vector<std::string>& ClipKinds();
  // The track colour of the editing tool (red, green, blue).
  static constexpr float kColor[3] = {0.8512434f, 0.3079412f, 0.3883002f};

  Declarations ConstVariables;
  Declarations LocalVariables;
  // The context the track was last built into.
  std::shared_ptr<ProgramContext> Context() const { return _context.lock(); }

  std::unique_ptr<engine::timeline::MixerBehaviour> CreateMixer(engine::timeline::Director& director,
                                                                engine::Node* binding) override;

  // The registered context of a director, or null.
  static std::shared_ptr<ProgramContext> GetContext(const engine::timeline::Director* director);
  // Values set from outside before a director has a context.
  static base::OrderedMap<std::string, VariableValue>* PreVariables(const engine::timeline::Director* director);
  static base::OrderedMap<std::string, VariableValue>& AddPreVariables(engine::timeline::Director* director);
  // Directors with a context or waiting values (entries of destroyed directors are dropped).
  static int RegisteredDirectorCount();
  static void Reset();

 private:
  std::weak_ptr<ProgramContext> _context;
};

}  // namespace programmable_timeline::core::program

namespace programmable_timeline::attribute {

// Track group paths: group names joined by "/", ending in a track name or "/*".
struct TrackAttribute {
  static std::optional<std::vector<engine::timeline::Track*>> FindGroup(const engine::timeline::TimelineAsset& timeline,
                                                                        const std::string& path);
  static std::vector<engine::timeline::Track*> GetChildTracksAll(const engine::timeline::GroupTrack& group);
  static std::vector<std::string> GetTrackGroupPaths(const core::program::ProgramContext& context);
};

struct LabelAttribute {
  static std::vector<std::string> GetLabels(const core::program::ProgramContext& context);
};

}  // namespace programmable_timeline::attribute
