/*
 * Runs playback as a small state machine that Update steps once per call. Prepare resolves the url
 * and starts one countdown, Begin starts a second, and when that ends Show renders the first
 * frame. From then on _position, a fractional frame number, grows with game time and Show follows
 * its whole part. Handlers run synchronously inside these steps, so the state is set before Raise
 * is called.
 */
#include "engine/media/video_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/loop/time.h"
#include "engine/platform/json.h"
#include "engine/platform/paths.h"

namespace engine::media {
namespace {

constexpr std::string_view kFileScheme = "file://";

VideoClipPtr ReadFileUrl(const std::string& url) {
  if (url.rfind(kFileScheme, 0) != 0) return nullptr;
  const std::string path = url.substr(kFileScheme.size());
  std::optional<std::string> text = platform::ReadText(path);
  if (!text) return nullptr;
  return VideoClip::FromDescription(*text, std::filesystem::path(path).stem().string());
}

VideoPlayer::UrlReader& Reader() {
  static VideoPlayer::UrlReader reader;
  return reader;
}

}  // namespace

VideoClipPtr VideoClip::FromDescription(const std::string& text, std::string name) {
  std::optional<platform::Json> json = platform::ParseJson(text);
  if (!json || !json->is_object()) return nullptr;
  const int width = platform::JsonGet<int>(*json, "width", 0);
  const int height = platform::JsonGet<int>(*json, "height", 0);
  const double rate = platform::JsonGet<double>(*json, "frameRate", 0);
  const std::int64_t count = platform::JsonGet<std::int64_t>(*json, "frameCount", -1);
  // Written as !(rate > 0) so that NaN is refused too. The fallback rate of 0 and count of -1 fail
  // here, while a size of 0 passes.
  if (!(rate > 0) || count < 0 || width < 0 || height < 0) return nullptr;
  return std::make_shared<VideoClip>(std::move(name), width, height, rate, count);
}

void VideoPlayer::SetUrlReader(UrlReader reader) { Reader() = std::move(reader); }

void VideoPlayer::Prepare() {
  if (_prepared || _preparing) return;
  _error.clear();
  // The clip outlives Stop and is read again only after a failure or a change of url. A url
  // changed while prepared waits for Stop, as the check above returns first.
  if (source == VideoSource::Url && (!_urlClip || _urlRead != url)) {
    _urlClip = Reader() ? Reader()(url) : ReadFileUrl(url);
    _urlRead = url;
    if (!_urlClip) {
      _error = "cannot open video " + url;
      // Cleared before the handlers run, so that a Play called from one of them keeps its request.
      _playRequested = false;
      Raise(_errorReceived);
      return;
    }
  }
  _preparing = true;
  _prepareLeft = std::max(prepareDelayFrames, 0);
  if (_prepareLeft == 0) {
    _preparing = false;
    _prepared = true;
    Raise(_prepareCompleted);
  }
}

void VideoPlayer::Play() {
  if (_playing) return;
  _playRequested = true;
  if (!_prepared) {
    Prepare();
    // With prepareDelayFrames at 0 Prepare finishes at once and playback begins in this call;
    // otherwise Update calls Begin when the countdown ends.
    if (!_prepared) return;
  }
  Begin();
}

double VideoPlayer::frameRate() const { return Playing() ? Playing()->frameRate : 0; }
std::int64_t VideoPlayer::frameCount() const { return Playing() ? Playing()->frameCount : 0; }
int VideoPlayer::width() const { return Playing() ? Playing()->width : 0; }
int VideoPlayer::height() const { return Playing() ? Playing()->height : 0; }

double VideoPlayer::time() const {
  const double rate = frameRate();
  if (rate <= 0) return 0;
  return static_cast<double>(_frame >= 0 ? _frame : _seek) / rate;
}

// At 100 frames per second frame 29 has the time 0.29, and 0.29 * 100 comes out just under 29 in
// binary, so floor alone would give 28.
void VideoPlayer::SetTime(double seconds) {
  // A hair over, so that a time taken from a frame seeks back to that frame.
  SetFrame(static_cast<std::int64_t>(std::floor(std::max(seconds, 0.0) * frameRate() + 1e-6)));
}

TexturePtr VideoPlayer::texture() const {
  if (targetTexture) return targetTexture;
  return _ownTexture;
}

void VideoPlayer::SetControlledAudioTrackCount(int count) { _tracks.resize(static_cast<std::size_t>(std::max(count, 0))); }

void VideoPlayer::EnableAudioTrack(int track, bool enabled) {
  if (track >= 0 && track < controlledAudioTrackCount()) _tracks[static_cast<std::size_t>(track)].enabled = enabled;
}

bool VideoPlayer::IsAudioTrackEnabled(int track) const {
  return track >= 0 && track < controlledAudioTrackCount() && _tracks[static_cast<std::size_t>(track)].enabled;
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* target) {
  if (track >= 0 && track < controlledAudioTrackCount()) _tracks[static_cast<std::size_t>(track)].target = target;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
  if (track < 0 || track >= controlledAudioTrackCount()) return nullptr;
  return _tracks[static_cast<std::size_t>(track)].target.Get();
}

void VideoPlayer::Begin() {
  _playRequested = false;
  _playing = true;
  _decodeLeft = std::max(firstFrameDelayFrames, 0);
  _seek = std::max<std::int64_t>(_frame, _seek);
  _frame = -1;
  Raise(_started);
}

void VideoPlayer::Stop() {
  _playing = false;
  _playRequested = false;
  _prepared = false;
  _preparing = false;
  _frame = -1;
  _seek = 0;
}

// A preparation under way goes on, but with the request cleared Update does not start playback
// when it completes.
void VideoPlayer::Pause() {
  _playing = false;
  _playRequested = false;
}

void VideoPlayer::SetFrame(std::int64_t frame) {
  if (_playing && _frame >= 0) {
    Show(frame);
    _position = static_cast<double>(_frame);
  } else {
    _seek = frame;
    // While the first frame is pending _frame must stay -1, or Update would skip the decoding
    // countdown.
    if (!_playing) _frame = frame;
  }
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
  if (track < 0) return;
  if (_volumes.size() <= static_cast<std::size_t>(track)) _volumes.resize(static_cast<std::size_t>(track) + 1, 1.0f);
  _volumes[static_cast<std::size_t>(track)] = volume;
}

float VideoPlayer::GetDirectAudioVolume(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= _volumes.size()) return 1.0f;
  return _volumes[static_cast<std::size_t>(track)];
}

void VideoPlayer::Update() {
  if (_preparing) {
    if (--_prepareLeft > 0) return;
    _preparing = false;
    _prepared = true;
    Raise(_prepareCompleted);
    // A handler that called Play has already run Begin, which cleared the request, so playback
    // does not start twice.
    if (_playRequested) Begin();
    return;
  }
  if (!_playing) return;
  if (_frame < 0) {
    // Decremented before the test, so delays of 0 and 1 both show the frame on the first Update
    // after Begin.
    if (--_decodeLeft > 0) return;
    Show(std::max<std::int64_t>(_seek, 0));
    _position = static_cast<double>(_frame);
    return;
  }
  // Fractions carry over: in a long clip at 10 frames per second, updates of 0.25 s move the
  // position from 0 to 2.5 and 5, showing frames 2 and 5 and skipping those between.
  _position += Time::deltaTime() * frameRate() * std::max(playbackSpeed, 0.0f);
  auto next = static_cast<std::int64_t>(std::floor(_position));
  std::int64_t last = frameCount() - 1;
  if (next <= last) {
    if (next != _frame) Show(next);
    return;
  }
  // Past the last frame: the loop point.
  if (isLooping) {
    _position = 0;
    Show(0);
  } else {
    _playing = false;
  }
  Raise(_loopPoint);
}

void VideoPlayer::OnDisable() {
  _playing = false;
  _playRequested = false;
}

void VideoPlayer::Show(std::int64_t frame) {
  _frame = frame;
  _rendered.push_back(frame);
  if (!targetTexture && (!_ownTexture || _ownTexture->width() != width() || _ownTexture->height() != height())) {
    _ownTexture = std::make_shared<RenderTexture>(width(), height());
  }
  RenderTexture* shown = targetTexture ? targetTexture.get() : _ownTexture.get();
  // A target without storage is not painted, though the frame is still recorded as rendered. Frame
  // 300 gives red 44 and green 1.
  if (!shown->Pixels().empty()) {
    // The frame number in the colour, so that readers can tell frames apart.
    Pixel p{static_cast<std::uint8_t>(frame & 0xff), static_cast<std::uint8_t>((frame >> 8) & 0xff), 0, 255};
    std::fill(shown->Pixels().begin(), shown->Pixels().end(), p);
  }
}

int VideoPlayer::Add(std::vector<Entry>& list, Handler h) {
  int id = _nextId++;
  list.push_back({id, std::move(h)});
  return id;
}

void VideoPlayer::Remove(std::vector<Entry>& list, int id) {
  std::erase_if(list, [id](const Entry& e) { return e.id == id; });
}

// Iterates over a copy, so handlers may add or remove entries meanwhile. The live list is checked
// before each call: a handler removed by an earlier one is not run, and one added now waits for
// the next Raise.
void VideoPlayer::Raise(std::vector<Entry>& list) {
  std::vector<Entry> copy = list;
  for (Entry& e : copy) {
    bool still = std::any_of(list.begin(), list.end(), [&](const Entry& x) { return x.id == e.id; });
    if (still) e.fn(*this);
  }
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::VideoPlayer(const VideoPlayer&) = default;
VideoPlayer::~VideoPlayer() = default;

}  // namespace engine::media
