// A headless video player: it prepares, starts, decodes a first frame, advances frames with
// game time and renders each shown frame into its target texture. Decoding delays are scripted
// in frames of the main loop (tests set them), so every stage is reached deterministically.
// A video is a clip or a "file://" address; nothing is decoded: a video file holds the
// description of what decoding it would tell (size, frame rate and count, as JSON).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/asset.h"
#include "engine/media/audio_source.h"
#include "engine/media/texture.h"

namespace engine::media {

// What decoding a video file would tell.
class VideoClip : public Asset {
 public:
  explicit VideoClip(std::string name = {}, int width = 0, int height = 0, double frameRate = 30,
                     std::int64_t frameCount = 0)
      : width(width), height(height), frameRate(frameRate), frameCount(frameCount) {
    SetName(std::move(name));
  }
  AssetType Type() const override { return AssetType::VideoClip; }
  // A clip from its JSON description {"width", "height", "frameRate", "frameCount"}; null when
  // the text is not one (a rate that is not positive, a negative count or size).
  static std::shared_ptr<VideoClip> FromDescription(const std::string& text, std::string name);

  int width = 0;
  int height = 0;
  double frameRate = 30;
  std::int64_t frameCount = 0;
};

using VideoClipPtr = std::shared_ptr<VideoClip>;

enum class VideoSource { VideoClip, Url };
enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer : public CloneableComponent<VideoPlayer> {
 public:
  VideoPlayer();
  VideoPlayer(const VideoPlayer&);
  ~VideoPlayer() override;
  using Handler = std::function<void(VideoPlayer&)>;

  VideoSource source = VideoSource::VideoClip;
  std::shared_ptr<VideoClip> clip;
  // With the Url source: "file://" and a file path.
  std::string url;
  bool isLooping = false;
  // 1 plays at the clip's rate, 0 holds the frame while playing.
  float playbackSpeed = 1;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
  RenderTexturePtr targetTexture;
  // Main-loop frames from Prepare (or Play) until prepared, and from the start of playback
  // until the first frame is decoded.
  int prepareDelayFrames = 1;
  int firstFrameDelayFrames = 1;

  // Starts preparing (nothing when prepared or preparing already). An address that cannot be
  // read raises the error notification and leaves the player unprepared.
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
  // Of the clip, or of the address once prepared; 0 when unknown.
  double frameRate() const;
  std::int64_t frameCount() const;
  int width() const;
  int height() const;
  // Seconds at the frame shown (or the one playing starts from). Setting it seeks.
  double time() const;
  void SetTime(double seconds);
  // The last frame shown: the target texture, or the player's own one of the clip's size.
  TexturePtr texture() const;

  void SetDirectAudioVolume(int track, float volume);
  float GetDirectAudioVolume(int track) const;
  // The audio tracks the player routes; setting the count drops the routes of tracks past it.
  int controlledAudioTrackCount() const { return static_cast<int>(_tracks.size()); }
  void SetControlledAudioTrackCount(int count);
  void EnableAudioTrack(int track, bool enabled);
  bool IsAudioTrackEnabled(int track) const;
  // Where a track plays with the AudioSource output mode.
  void SetTargetAudioSource(int track, AudioSource* target);
  AudioSource* GetTargetAudioSource(int track) const;

  // Why the last preparation failed; empty when it did not.
  const std::string& error() const { return _error; }
  // Reads an address into a clip; null when it cannot. The default reads "file://" addresses
  // (tests may replace it; empty restores the default).
  using UrlReader = std::function<VideoClipPtr(const std::string& url)>;
  static void SetUrlReader(UrlReader reader);

  // Notifications; handlers run in the order added and may remove themselves.
  int AddPrepareCompleted(Handler h) { return Add(_prepareCompleted, std::move(h)); }
  void RemovePrepareCompleted(int id) { Remove(_prepareCompleted, id); }
  int AddStarted(Handler h) { return Add(_started, std::move(h)); }
  void RemoveStarted(int id) { Remove(_started, id); }
  int AddLoopPointReached(Handler h) { return Add(_loopPoint, std::move(h)); }
  void RemoveLoopPointReached(int id) { Remove(_loopPoint, id); }
  int AddErrorReceived(Handler h) { return Add(_errorReceived, std::move(h)); }
  void RemoveErrorReceived(int id) { Remove(_errorReceived, id); }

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
  const VideoClip* Playing() const { return source == VideoSource::Url ? _urlClip.get() : clip.get(); }
  struct Track {
    bool enabled = false;
    Ref<AudioSource> target;
  };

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
  std::vector<Track> _tracks;
  VideoClipPtr _urlClip;
  std::string _urlRead;  // the address _urlClip was read from
  std::string _error;
  RenderTexturePtr _ownTexture;
  std::vector<Entry> _prepareCompleted, _started, _loopPoint, _errorReceived;
  int _nextId = 1;
  std::vector<std::int64_t> _rendered;
};

}  // namespace engine::media
