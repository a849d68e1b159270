// Hand-written members of master AdmiralVoice (included inside the class body). The line's
// record and its loaded clip are in data/master/admiral_voice.h.

 public:
  // The folder of the line's type followed by "/" ("Battle/", "Home/", …; "/" alone for an
  // unknown type).
  std::string VoiceTypeAddress() const;

  // The loaded clip; not part of the message (never copied, compared or written).
  const std::shared_ptr<void>& AdmiralVoiceDataHolder() const { return _admiralVoiceData; }
  void SetAdmiralVoiceDataHolder(std::shared_ptr<void> clip) { _admiralVoiceData = std::move(clip); }

 private:
  std::shared_ptr<void> _admiralVoiceData;

 public:
