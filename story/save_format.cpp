/*
 * Turns the four kinds of save record into bytes and back. Each record starts with a seven-byte
 * header, then its fields follow in a fixed order with no names or tags, so the order of calls in
 * Writer and Reader is itself the format. A field added, moved or resized on one side must change
 * the same way on the other, and under an unchanged version number earlier bytes would be misread.
 * Reading runs inside Guard: the first thing that does not fit throws, and the caller gets an
 * empty result with the reason instead of a half-filled record.
 */
#include "story/save_format.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace adv::manager {
namespace {

// Four plain characters with no closing zero, which is why the uses pass `sizeof kMagic` as the
// length.
constexpr char kMagic[4] = {'K', 'V', 'S', 'V'};

// The header: the magic, the format version and the record kind; null when the bytes do not
// start with a save file's magic.
struct Header {
  uint16_t version = 0;
  uint8_t kind = 0;
};
std::optional<Header> ReadHeader(base::ByteReader& in) {
  std::string_view magic;
  Header h;
  // The checks run left to right and stop at the first failure, so version and kind are read only
  // after the magic has matched. Success leaves the reader at the first field of the record.
  if (!in.Raw(magic, sizeof kMagic) || magic != std::string_view(kMagic, sizeof kMagic) || !in.U16(h.version) ||
      !in.U8(h.kind)) {
    return std::nullopt;
  }
  return h;
}

class Writer : public base::ByteWriter {
 public:
  // Writing the header here means that a record's fields can only come after it.
  explicit Writer(SaveKind kind) : ByteWriter(64) {
    Raw(std::string_view(kMagic, sizeof kMagic));
    U16(SaveFormat::kVersion);
    U8(static_cast<uint8_t>(kind));
  }
  void Count(size_t n) { U32(static_cast<uint32_t>(n)); }
  void Bytes(const std::vector<uint8_t>& b) {
    Count(b.size());
    Raw(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  }
  void Ints(const std::vector<int32_t>& v) {
    Count(v.size());
    for (int32_t x : v) I32(x);
  }
  void Strs(const std::vector<std::string>& v) {
    Count(v.size());
    for (const auto& s : v) Str(s);
  }
  // Only the entries present are written, as index and value pairs: a bank with one entry takes 4
  // bytes of count and 8 of pair. The index has to be stored because the bank may have gaps.
  void Bank(const SparseArray<int32_t>& bank) {
    Count(bank.Count());
    for (const auto& [k, v] : bank.Entries()) {
      I32(k);
      I32(v);
    }
  }
  void Frames(const std::vector<StackFrame>& frames) {
    Count(frames.size());
    for (const auto& f : frames) {
      Str(f.Name);
      I32(f.ProgramCounter);
    }
  }
  void Item(const LogItem& item) {
    Str(item.CharaName);
    Str(item.Text);
    Str(item.ScriptFileName);
    I32(item.StartLineNumber);
    I32(item.LineNumber);
    Strs(item.VoiceFileName);
    Frames(item.StackFrames);
    Str(item.BGMState.FileName);
    Bool(item.BGMState.IsPause);
    Bool(item.BGMState.IsLoop);
    F32(item.BGMState.FadeInTime);
    F32(item.BGMState.StartPos);
    F32(item.BGMState.volumeRatio);
    Str(item.BGMState.Tag);
    Str(item.streamSEState.FileName);
    Bool(item.streamSEState.IsPause);
    F32(item.ItemHeight);
    Str(item.ChoiceSelect);
    Str(item.ChoiceAnswer);
    Ints(item.Choices);
    I32(item.MessageMode);
  }
  // A null entry is written as an empty one: readers always get an entry.
  void Items(const std::vector<LogItemPtr>& items) {
    Count(items.size());
    for (const auto& item : items) Item(item ? *item : LogItem{});
  }
  // The scenario is led by a flag, so a null one stays null after reading, unlike a null log
  // entry. SaveSlots embeds this same layout once per slot, so a change here alters both the Story
  // and the Slots records.
  void Story(const SaveData& data) {
    I64(data.SaveDateTime);
    Bank(data.lflg);
    Bank(data.lwrk);
    Items(data.Log);
    Str(data.StartLabel);
    Bool(data.Scenario != nullptr);
    if (data.Scenario) {
      Str(data.Scenario->Name);
      Str(data.Scenario->Title);
      Str(data.Scenario->Subtitle);
      Str(data.Scenario->Route);
    }
  }
  // The flag keeps an absent value apart from an empty one: an absent string list is the single
  // flag byte, an empty one is the flag and a count of 0, five bytes in all.
  template <class T, class F>
  void Optional(const std::optional<T>& v, F write) {
    Bool(v.has_value());
    if (v) write(*v);
  }
  std::vector<uint8_t> Take() {
    // The qualified name reaches the base class's Take, which this method hides.
    const std::string bytes = ByteWriter::Take();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
};

// Carries the reason for a refused read from Reader, or from a check in the Read functions, up to
// Guard.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The record readers over base::ByteReader: a failed read throws its reason.
class Reader {
 public:
  // Checks the header before any field is read, in an order that gives the most basic reason
  // first. Battle bytes of the current version handed to ReadStory fail with "another kind of
  // record" and are never taken for story fields.
  Reader(std::span<const uint8_t> bytes, SaveKind kind) : _in(bytes, {.maxString = SaveFormat::kMaxString}) {
    const std::optional<Header> header = ReadHeader(_in);
    if (!header) throw FormatError("not a save file");
    if (header->version != SaveFormat::kVersion) throw FormatError("unknown format version");
    if (header->kind != static_cast<uint8_t>(kind)) throw FormatError("another kind of record");
  }
  int32_t I32() { return Get<int32_t, &base::ByteReader::I32>(); }
  int64_t I64() { return Get<int64_t, &base::ByteReader::I64>(); }
  float F32() { return Get<float, &base::ByteReader::F32>(); }
  bool Bool() { return Get<bool, &base::ByteReader::Bool>(); }
  std::string Str() { return Get<std::string, &base::ByteReader::Str>(); }
  // A count of elements of at least `minSize` bytes each.
  size_t Count(size_t minSize) {
    size_t n = 0;
    Check(_in.Count(n, SaveFormat::kMaxCount, minSize));
    return n;
  }
  std::vector<uint8_t> Bytes() {
    const size_t n = Count(1);
    std::string_view bytes;
    Check(_in.Raw(bytes, n));
    // Copied out, so the result does not depend on the input bytes staying alive.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  std::vector<int32_t> Ints() {
    std::vector<int32_t> v(Count(4));
    for (auto& x : v) x = I32();
    return v;
  }
  std::vector<std::string> Strs() {
    std::vector<std::string> v(Count(4));
    for (auto& s : v) s = Str();
    return v;
  }
  SparseArray<int32_t> Bank() {
    SparseArray<int32_t> bank;
    size_t n = Count(8);
    for (size_t i = 0; i < n; ++i) {
      int32_t k = I32();
      int32_t v = I32();
      // A repeated index fails the whole read; otherwise emplace would silently keep the first
      // value and drop the second.
      if (!bank.MutableEntries().emplace(k, v).second) throw FormatError("duplicate flag index");
    }
    return bank;
  }
  std::vector<StackFrame> Frames() {
    // The least a frame takes is 8 bytes: 4 for the length of an empty name and 4 for the counter.
    std::vector<StackFrame> frames(Count(8));
    for (auto& f : frames) {
      f.Name = Str();
      f.ProgramCounter = I32();
    }
    return frames;
  }
  // Mirrors Writer::Item line by line. Each read is a statement of its own, which fixes the order
  // in which the bytes are consumed.
  LogItemPtr Item() {
    auto item = std::make_shared<LogItem>();
    item->CharaName = Str();
    item->Text = Str();
    item->ScriptFileName = Str();
    item->StartLineNumber = I32();
    item->LineNumber = I32();
    item->VoiceFileName = Strs();
    item->StackFrames = Frames();
    item->BGMState.FileName = Str();
    item->BGMState.IsPause = Bool();
    item->BGMState.IsLoop = Bool();
    item->BGMState.FadeInTime = F32();
    item->BGMState.StartPos = F32();
    item->BGMState.volumeRatio = F32();
    item->BGMState.Tag = Str();
    item->streamSEState.FileName = Str();
    item->streamSEState.IsPause = Bool();
    item->ItemHeight = F32();
    item->ChoiceSelect = Str();
    item->ChoiceAnswer = Str();
    item->Choices = Ints();
    item->MessageMode = I32();
    return item;
  }
  // The smallest entry: 8 strings, 3 lists, 7 numbers and 3 flags.
  static constexpr size_t kMinItem = 8 * 4 + 3 * 4 + 7 * 4 + 3;
  std::vector<LogItemPtr> Items() {
    std::vector<LogItemPtr> items(Count(kMinItem));
    for (auto& item : items) item = Item();
    return items;
  }
  SaveDataPtr Story() {
    auto data = std::make_shared<SaveData>();
    data->SaveDateTime = I64();
    data->lflg = Bank();
    data->lwrk = Bank();
    data->Log = Items();
    data->StartLabel = Str();
    if (Bool()) {
      auto scenario = std::make_shared<Scenario>();
      scenario->Name = Str();
      scenario->Title = Str();
      scenario->Subtitle = Str();
      scenario->Route = Str();
      data->Scenario = std::move(scenario);
    }
    return data;
  }
  template <class F>
  auto Optional(F read) -> std::optional<decltype(read())> {
    if (!Bool()) return std::nullopt;
    return read();
  }
  // Called last by each Read function. Bytes left over mean that the data does not have the layout
  // just read, even though every single read succeeded.
  void End() const {
    if (!_in.AtEnd()) throw FormatError("trailing bytes");
  }

 private:
  void Check(bool read) const {
    if (!read) throw FormatError(_in.Error());
  }
  // The reader method is a template argument, so each typed read above shares this one check. The
  // value is returned only if the read succeeded.
  template <class T, bool (base::ByteReader::*Read)(T&)>
  T Get() {
    T v{};
    Check((_in.*Read)(v));
    return v;
  }

  base::ByteReader _in;
};

// `read` must return something whose default value means failure, here a null pointer or an empty
// optional. `error` may be null, and it is left untouched on success, so callers should judge by
// the result and not by the text.
template <class F>
auto Guard(std::string* error, F read) -> decltype(read()) {
  try {
    return read();
  } catch (const FormatError& e) {
    if (error) *error = e.what();
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
  }
  return {};
}

}  // namespace

std::vector<uint8_t> SaveFormat::Write(const GlobalDataItem& record) {
  Writer w(SaveKind::Global);
  // The outer count is the number of lists, and each list then brings its own count through Items.
  w.Optional(record.FavoriteVoiceLists, [&](const auto& lists) {
    w.Count(lists.size());
    for (const auto& list : lists) w.Items(list);
  });
  w.Bank(record.gflg);
  w.Bank(record.gwrk);
  w.Optional(record.AlreadyReadDic, [&](const auto& dic) {
    w.Count(dic.size());
    for (const auto& [name, lines] : dic) {
      w.Str(name);
      w.Ints(lines);
    }
  });
  w.Optional(record.AlreadyReadSceneList, [&](const auto& v) { w.Strs(v); });
  w.Optional(record.AlreadySawCGList, [&](const auto& v) { w.Strs(v); });
  w.Optional(record.AlreadySawMovieList, [&](const auto& v) { w.Strs(v); });
  w.Optional(record.AppearedCharacterList, [&](const auto& map) {
    w.Count(map.size());
    for (const auto& [k, v] : map) {
      w.I32(k);
      w.Bool(v);
    }
  });
  return w.Take();
}

std::vector<uint8_t> SaveFormat::Write(const SaveData& record) {
  Writer w(SaveKind::Story);
  w.Story(record);
  return w.Take();
}

std::vector<uint8_t> SaveFormat::Write(const SaveSlots& record) {
  Writer w(SaveKind::Slots);
  w.Count(record.size());
  for (const auto& [slot, data] : record) {
    w.I32(slot);
    // A slot with a null record is written as a default one, so after reading it holds an empty
    // record and not null.
    w.Story(data ? *data : SaveData{});
  }
  return w.Take();
}

std::vector<uint8_t> SaveFormat::Write(const BattleData& record) {
  Writer w(SaveKind::Battle);
  w.Bool(record.ExistAfterADV);
  w.Optional(record.battleSystem, [&](const auto& b) { w.Bytes(b); });
  w.I32(static_cast<int32_t>(record.StoryType));
  w.I32(record.DeckNo);
  w.I64(record.SupportUserFriendCode);
  w.I32(record.SupportNpcId);
  w.Bool(record.FinishBeforeBattleADV);
  w.Bool(record.FinishBattle);
  w.I32(record.StageNo);
  w.Bool(record.Continue);
  w.Ints(record.Turn);
  return w.Take();
}

std::optional<SaveKind> SaveFormat::KindOf(std::span<const uint8_t> bytes) {
  base::ByteReader in(bytes);
  const std::optional<Header> header = ReadHeader(in);
  // Only the header is examined: a known kind does not promise that the rest can be read. Kinds
  // outside 1 to 4 are turned away before the cast, so the result is one of the four.
  if (!header || header->version != kVersion || header->kind < 1 || header->kind > 4) return std::nullopt;
  return static_cast<SaveKind>(header->kind);
}

GlobalDataItemPtr SaveFormat::ReadGlobal(std::span<const uint8_t> bytes, std::string* error) {
  return Guard(error, [&]() -> GlobalDataItemPtr {
    Reader r(bytes, SaveKind::Global);
    auto g = std::make_shared<GlobalDataItem>();
    g->FavoriteVoiceLists = r.Optional([&] {
      // An empty inner list still takes the 4 bytes of its count.
      std::vector<std::vector<LogItemPtr>> lists(r.Count(4));
      for (auto& list : lists) list = r.Items();
      return lists;
    });
    g->gflg = r.Bank();
    g->gwrk = r.Bank();
    g->AlreadyReadDic = r.Optional([&] {
      std::map<std::string, std::vector<int32_t>> dic;
      size_t n = r.Count(8);
      for (size_t i = 0; i < n; ++i) {
        // The name is read before the emplace call because C++ does not fix the order in which
        // arguments are evaluated; two reads inside one call could swap name and lines. The
        // character and slot loops below read their keys first for the same reason.
        std::string name = r.Str();
        if (!dic.emplace(std::move(name), r.Ints()).second) throw FormatError("duplicate script name");
      }
      return dic;
    });
    g->AlreadyReadSceneList = r.Optional([&] { return r.Strs(); });
    g->AlreadySawCGList = r.Optional([&] { return r.Strs(); });
    g->AlreadySawMovieList = r.Optional([&] { return r.Strs(); });
    g->AppearedCharacterList = r.Optional([&] {
      std::map<int32_t, bool> map;
      size_t n = r.Count(5);
      for (size_t i = 0; i < n; ++i) {
        int32_t k = r.I32();
        if (!map.emplace(k, r.Bool()).second) throw FormatError("duplicate character");
      }
      return map;
    });
    r.End();
    return g;
  });
}

SaveDataPtr SaveFormat::ReadStory(std::span<const uint8_t> bytes, std::string* error) {
  return Guard(error, [&]() -> SaveDataPtr {
    Reader r(bytes, SaveKind::Story);
    auto data = r.Story();
    r.End();
    return data;
  });
}

std::optional<SaveSlots> SaveFormat::ReadSlots(std::span<const uint8_t> bytes, std::string* error) {
  return Guard(error, [&]() -> std::optional<SaveSlots> {
    Reader r(bytes, SaveKind::Slots);
    SaveSlots slots;
    // The emptiest slot takes 29 bytes: slot number 4, date 8, two bank counts 8, log count 4,
    // start label length 4 and the scenario flag 1. It must follow any change to Writer::Story.
    size_t n = r.Count(4 + 8 + 8 + 4 + 4 + 1);
    for (size_t i = 0; i < n; ++i) {
      int32_t slot = r.I32();
      if (!slots.emplace(slot, r.Story()).second) throw FormatError("duplicate slot");
    }
    r.End();
    return slots;
  });
}

BattleDataPtr SaveFormat::ReadBattle(std::span<const uint8_t> bytes, std::string* error) {
  return Guard(error, [&]() -> BattleDataPtr {
    Reader r(bytes, SaveKind::Battle);
    auto b = std::make_shared<BattleData>();
    b->ExistAfterADV = r.Bool();
    b->battleSystem = r.Optional([&] { return r.Bytes(); });
    int32_t type = r.I32();
    // Checked while still a plain integer, so that the enum only receives 0, 1 or 2; a stored 3
    // ends the read with this reason.
    if (type < 0 || type > 2) throw FormatError("bad story type");
    b->StoryType = static_cast<StageStoryType>(type);
    b->DeckNo = r.I32();
    b->SupportUserFriendCode = r.I64();
    b->SupportNpcId = r.I32();
    b->FinishBeforeBattleADV = r.Bool();
    b->FinishBattle = r.Bool();
    b->StageNo = r.I32();
    b->Continue = r.Bool();
    b->Turn = r.Ints();
    r.End();
    return b;
  });
}

}  // namespace adv::manager
