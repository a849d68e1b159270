// Hand-written members of master AdmiralVoice (included inside the class body). The line's
// record is data/master/admiral_voice.h, its typed clip framework/admiral_voice_clip.h.

 public:
  // The folder of the line's type followed by "/" ("Battle/", "Home/", …; "/" alone for an
  // unknown type).
  std::string VoiceTypeAddress() const;

  // AdmiralVoiceData, the loaded clip, untyped here; not part of the message (never copied,
  // compared or written).
  const std::shared_ptr<void>& AdmiralVoiceDataHolder() const { return _admiralVoiceData; }
  void SetAdmiralVoiceDataHolder(std::shared_ptr<void> clip) { _admiralVoiceData = std::move(clip); }

 private:
  std::shared_ptr<void> _admiralVoiceData;

 public:
