// The byte form of the save records: a closed, versioned binary format. Every file starts with
// the magic "KVSV", a format version and the record kind; the body is little-endian. Readers
// check every count, length, enum and flag against the bytes left and the format's bounds, and
// refuse trailing bytes: a file that fails any check reads as no record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "story/save_records.h"

namespace adv::manager {

enum class SaveKind : uint8_t { Global = 1, Story = 2, Slots = 3, Battle = 4 };

class SaveFormat {
 public:
  static constexpr uint16_t kVersion = 1;
  // Bounds of one string and of one list, besides the bytes actually present.
  static constexpr uint32_t kMaxString = 1u << 20;
  static constexpr uint32_t kMaxCount = 1u << 20;

  static std::vector<uint8_t> Write(const GlobalDataItem& record);
  static std::vector<uint8_t> Write(const SaveData& record);
  static std::vector<uint8_t> Write(const SaveSlots& record);
  static std::vector<uint8_t> Write(const BattleData& record);

  // The kind of a file whose header is valid, or nullopt.
  static std::optional<SaveKind> KindOf(std::span<const uint8_t> bytes);
  // Null when the bytes are not a valid record of that kind; `error` (when given) says why.
  static GlobalDataItemPtr ReadGlobal(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static SaveDataPtr ReadStory(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static std::optional<SaveSlots> ReadSlots(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static BattleDataPtr ReadBattle(std::span<const uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace adv::manager
