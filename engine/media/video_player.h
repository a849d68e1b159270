// A headless video player: it prepares, starts, decodes a first frame, advances frames with
// game time and renders each shown frame into its target texture. Decoding delays are scripted
// in frames of the main loop (tests set them), so every stage is reached deterministically.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/texture.h"

namespace engine::media {

// What decoding a video file would tell.
struct VideoClip {
  std::string name;
  int width = 0;
  int height = 0;
  double frameRate = 30;
  std::int64_t frameCount = 0;
};

class VideoPlayer : public CloneableComponent<VideoPlayer> {
 public:
  using Handler = std::function<void(VideoPlayer&)>;

  std::shared_ptr<VideoClip> clip;
  bool isLooping = false;
  RenderTexturePtr targetTexture;
  // Main-loop frames from Prepare (or Play) until prepared, and from the start of playback
  // until the first frame is decoded.
  int prepareDelayFrames = 1;
  int firstFrameDelayFrames = 1;

  // Starts preparing (nothing when prepared or preparing already).
  void Prepare();
  bool isPrepared() const { return _prepared; }
  // Plays from the current frame; prepares first when needed. The started notification comes
  // once playback begins; the frame stays -1 until the first frame is decoded.
  void Play();
  // Stops, forgets the preparation and the frame (-1).
  void Stop();
  void Pause();
  bool isPlaying() const { return _playing; }

  // The frame shown, -1 before the first one is decoded. Setting it seeks.
  std::int64_t frame() const { return _frame; }
  void SetFrame(std::int64_t frame);
  double frameRate() const { return clip ? clip->frameRate : 0; }
  std::int64_t frameCount() const { return clip ? clip->frameCount : 0; }
  // The clip's size; 0 when unknown.
  int width() const { return clip ? clip->width : 0; }
  int height() const { return clip ? clip->height : 0; }

  void SetDirectAudioVolume(int track, float volume);
  float GetDirectAudioVolume(int track) const;

  // Notifications; handlers run in the order added and may remove themselves.
  int AddPrepareCompleted(Handler h) { return Add(_prepareCompleted, std::move(h)); }
  void RemovePrepareCompleted(int id) { Remove(_prepareCompleted, id); }
  int AddStarted(Handler h) { return Add(_started, std::move(h)); }
  void RemoveStarted(int id) { Remove(_started, id); }
  int AddLoopPointReached(Handler h) { return Add(_loopPoint, std::move(h)); }
  void RemoveLoopPointReached(int id) { Remove(_loopPoint, id); }

  // The frames rendered into the target texture, in order (tests).
  const std::vector<std::int64_t>& RenderedFrames() const { return _rendered; }

  void Update() override;
  void OnDisable() override;

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  int Add(std::vector<Entry>& list, Handler h);
  static void Remove(std::vector<Entry>& list, int id);
  void Raise(std::vector<Entry>& list);
  void Begin();
  void Show(std::int64_t frame);

  bool _prepared = false;
  bool _preparing = false;
  int _prepareLeft = 0;
  bool _playRequested = false;
  bool _playing = false;
  int _decodeLeft = 0;
  std::int64_t _frame = -1;
  std::int64_t _seek = 0;
  double _position = 0;  // in frames, while playing
  std::vector<float> _volumes;
  std::vector<Entry> _prepareCompleted, _started, _loopPoint;
  int _nextId = 1;
  std::vector<std::int64_t> _rendered;
};

}  // namespace engine::media
