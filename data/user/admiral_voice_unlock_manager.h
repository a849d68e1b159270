// The voice lines of collected admirals that the player has heard and the server does not list
// as unlocked yet: queued in memory and in the preference store, and reported with one batch
// of ActionUnlockVoice calls. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kavro/types/user.msg.h"
#include "messages/call_invoker.h"

namespace kavro::api::types::user {

class AdmiralVoiceUnlockManager {
 public:
  static constexpr const char* DATA_KEY = "AdmiralVoiceUnlockJson";

  // The stored form: {"AdmiralVoiceCollection": [{"AdmiralId": n, "NormalVoices": [{"Type": t,
  // "No": n}, …]}, …]}, keys in that order.
  struct AdmiralVoiceUnlockJson {
    struct UnlockVoiceJson {
      struct VoiceRecordJson {
        int32_t Type = 0;
        int32_t No = 0;
        VoiceRecordJson() = default;
        explicit VoiceRecordJson(const VoiceRecord& record);
        std::shared_ptr<VoiceRecord> GetVoiceRecord() const;
      };
      int32_t AdmiralId = 0;
      std::vector<VoiceRecordJson> NormalVoices;
      UnlockVoiceJson() = default;
      explicit UnlockVoiceJson(const Voice& voice);
      std::shared_ptr<Voice> GetVoice() const;
    };
    std::vector<UnlockVoiceJson> AdmiralVoiceCollection;
    AdmiralVoiceUnlockJson() = default;
    explicit AdmiralVoiceUnlockJson(const std::vector<std::shared_ptr<Voice>>& voices);
    std::vector<std::shared_ptr<Voice>> GetVoices() const;

    std::string ToJson() const;
    // Throws std::runtime_error for text that is not JSON of the shape above.
    static AdmiralVoiceUnlockJson FromJson(const std::string& text);
  };

  // Queues a heard line: nothing for an admiral without a master row, a null record, an
  // admiral the player has not collected, or a line unlocked or queued already. A line that is
  // queued rewrites the stored value from the whole queue; a write that fails is logged and
  // the line stays queued in memory.
  static void ReserveVoiceUnlock(int32_t admiralId, const std::shared_ptr<VoiceRecord>& voiceRecord);
  // Sends the queue (the stored queue of an earlier run included). On success exactly the lines
  // sent leave the queue and the stored value; a failed send keeps everything.
  static engine::Task<void> TryUnlockReservedVoicesAsync();
  // The same, started by the login flow for what an earlier run left behind.
  static engine::Task<void> TryUnlockUnprocessedVoicesAsync();

  // The in-memory queue, one Voice per admiral in first-reserved order.
  static const std::vector<std::shared_ptr<Voice>>& UnlockVoices();
  // Forgets the in-memory queue (a new run); the stored value stays. For tests.
  static void Reset();

 private:
  static bool IsUnlockAdmiral(int32_t admiralId);
  static bool IsUnlockedVoice(int32_t admiralId, const VoiceRecord& voiceRecord);
  static void SaveUnlockVoices(const std::vector<std::shared_ptr<Voice>>& voices);
  static std::optional<std::vector<std::shared_ptr<Voice>>> LoadUnlockVoices();
  static void DeleteUnlockVoices();
  // Takes the stored queue into memory once per run, without duplicates.
  static void EnsureLoaded();
  static engine::Task<bool> _tryUnlockReservedVoicesAsync();
};

}  // namespace kavro::api::types::user
