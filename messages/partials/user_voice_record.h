// Hand-written members of kavro.api.types.user.VoiceRecord (included inside the class body): the
// records of lines just heard, for the voice-unlock queue.

 public:
  // The line heard when an admiral is obtained (type Gacha, number 1); a new record each call.
  static std::shared_ptr<VoiceRecord> CreateGachaRecord();
  // The text without "\r" and "\n".
  static std::string ReplaceVoiceText(const std::string& voiceText);
  // The record of the admiral's first ordinary line with that text, line breaks ignored; null
  // when the admiral or the line is unknown.
  static std::shared_ptr<VoiceRecord> CreateRecordFromVoiceText(int32_t admiralId, const std::string& voiceText);
  // The record of the admiral's first ordinary line played from that file (the voice address,
  // ".wav" and everything up to the first "/" taken off); null when none.
  static std::shared_ptr<VoiceRecord> CreateRecordFromFilePath(int32_t admiralId, const std::string& filePath);
