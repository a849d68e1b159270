#include "engine/media/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"

namespace engine::media {

void VideoPlayer::Prepare() {
  if (_prepared || _preparing) return;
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
    if (!_prepared) return;
  }
  Begin();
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
    if (_playRequested) Begin();
    return;
  }
  if (!_playing) return;
  if (_frame < 0) {
    if (--_decodeLeft > 0) return;
    Show(std::max<std::int64_t>(_seek, 0));
    _position = static_cast<double>(_frame);
    return;
  }
  _position += Time::deltaTime() * frameRate();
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
  if (targetTexture && !targetTexture->Pixels().empty()) {
    // The frame number in the colour, so that readers can tell frames apart.
    Pixel p{static_cast<std::uint8_t>(frame & 0xff), static_cast<std::uint8_t>((frame >> 8) & 0xff), 0, 255};
    std::fill(targetTexture->Pixels().begin(), targetTexture->Pixels().end(), p);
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

void VideoPlayer::Raise(std::vector<Entry>& list) {
  std::vector<Entry> copy = list;
  for (Entry& e : copy) {
    bool still = std::any_of(list.begin(), list.end(), [&](const Entry& x) { return x.id == e.id; });
    if (still) e.fn(*this);
  }
}

}  // namespace engine::media
