/*
 * Appends JSON text straight to the caller's string, with the separators worked out from a stack
 * that has one flag per open object or array. Scalars, keys and opening brackets pass through
 * BeforeValue(), which writes the comma when one is due. The caller must pair each Begin with its
 * End and follow each Key with one value; nothing here checks that.
 */
#include "messages/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kavro::messages {

void JsonWriter::BeforeValue() {
  // A value after its key takes no comma, as Key() has already written the one for the pair.
  if (_afterKey) {
    _afterKey = false;
    return;
  }
  // An empty stack means a value at the top level, which has no separator.
  if (!_hasItems.empty()) {
    if (_hasItems.back()) Raw(", ");
    _hasItems.back() = true;
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  Raw("{ ");
  _hasItems.push_back(false);
}

void JsonWriter::EndObject() {
  bool had = _hasItems.back();
  _hasItems.pop_back();
  // The opening already wrote a space, so an empty object comes out as "{ }" and not with two
  // spaces.
  Raw(had ? " }" : "}");
}

void JsonWriter::BeginArray() {
  BeforeValue();
  Raw("[ ");
  _hasItems.push_back(false);
}

void JsonWriter::EndArray() {
  bool had = _hasItems.back();
  _hasItems.pop_back();
  Raw(had ? " ]" : "]");
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  Quoted(name);
  Raw(": ");
  _afterKey = true;
}

// to_chars ignores the locale and gives the shortest text that reads back as the same value. It
// writes no terminator, hence the append up to r.ptr. The 32 bytes suffice: the longest int64_t
// takes 20 characters, the longest double 24.
template <class T>
static void AppendNumber(std::string& out, T v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void JsonWriter::Int32(int32_t v) {
  BeforeValue();
  AppendNumber(_out, v);
}
void JsonWriter::UInt32(uint32_t v) {
  BeforeValue();
  AppendNumber(_out, v);
}
void JsonWriter::Int64(int64_t v) {
  BeforeValue();
  Raw("\"");
  AppendNumber(_out, v);
  Raw("\"");
}
void JsonWriter::UInt64(uint64_t v) {
  BeforeValue();
  Raw("\"");
  AppendNumber(_out, v);
  Raw("\"");
}
void JsonWriter::Bool(bool v) {
  BeforeValue();
  Raw(v ? "true" : "false");
}

template <class T>
static void AppendFloating(std::string& out, T v) {
  // JSON has no literals for these values, so they are written as quoted strings.
  if (std::isnan(v)) {
    out.append("\"NaN\"");
  } else if (std::isinf(v)) {
    out.append(v > 0 ? "\"Infinity\"" : "\"-Infinity\"");
  } else {
    AppendNumber(out, v);
  }
}
void JsonWriter::Float(float v) {
  BeforeValue();
  AppendFloating(_out, v);
}
void JsonWriter::Double(double v) {
  BeforeValue();
  AppendFloating(_out, v);
}

void JsonWriter::String(std::string_view v) {
  BeforeValue();
  Quoted(v);
}

void JsonWriter::Quoted(std::string_view v) {
  _out.push_back('"');
  for (char c : v) {
    // Compared as unsigned: where char is signed, a UTF-8 byte would be negative and pass for a
    // control character.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': Raw("\\\""); break;
      case '\\': Raw("\\\\"); break;
      case '\n': Raw("\\n"); break;
      case '\r': Raw("\\r"); break;
      case '\t': Raw("\\t"); break;
      case '\b': Raw("\\b"); break;
      case '\f': Raw("\\f"); break;
      default:
        if (u < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          Raw(buf);
        } else {
          _out.push_back(c);
        }
    }
  }
  _out.push_back('"');
}

void JsonWriter::Bytes(std::string_view v) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  BeforeValue();
  _out.push_back('"');
  size_t i = 0;
  // Written as an addition because v.size() - 2 would wrap around for inputs shorter than two
  // bytes.
  for (; i + 2 < v.size(); i += 3) {
    uint32_t n = (uint8_t(v[i]) << 16) | (uint8_t(v[i + 1]) << 8) | uint8_t(v[i + 2]);
    _out.push_back(kAlphabet[(n >> 18) & 63]);
    _out.push_back(kAlphabet[(n >> 12) & 63]);
    _out.push_back(kAlphabet[(n >> 6) & 63]);
    _out.push_back(kAlphabet[n & 63]);
  }
  if (i + 1 == v.size()) {
    uint32_t n = uint8_t(v[i]) << 16;
    _out.push_back(kAlphabet[(n >> 18) & 63]);
    _out.push_back(kAlphabet[(n >> 12) & 63]);
    Raw("==");
  } else if (i + 2 == v.size()) {
    // Two bytes left: 01 02 gives n = 0x010200, whose top three groups of six bits are 0, 16 and
    // 8, so the text is "AQI=".
    uint32_t n = (uint8_t(v[i]) << 16) | (uint8_t(v[i + 1]) << 8);
    _out.push_back(kAlphabet[(n >> 18) & 63]);
    _out.push_back(kAlphabet[(n >> 12) & 63]);
    _out.push_back(kAlphabet[(n >> 6) & 63]);
    _out.push_back('=');
  }
  _out.push_back('"');
}

void JsonWriter::Enum(std::string_view name, int32_t number) {
  if (name.empty()) {
    Int32(number);
  } else {
    String(name);
  }
}

void JsonWriter::Timestamp(int64_t seconds, int32_t nanos) {
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  int64_t days = seconds / 86400;
  int64_t rem = seconds % 86400;
  // Division truncates toward zero, so times before 1970 are moved to the day before: -1 second
  // becomes day -1 with 86399 seconds, 1969-12-31T23:59:59Z.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // Months are counted from March here, so January and February (mp 10 and 11) still carry the
  // previous year. For 1577836800 seconds, y is 2019 and mp is 10, which gives 2020-01-01.
  if (m <= 2) ++y;
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(y),
                        static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rem / 3600),
                        static_cast<long long>(rem / 60 % 60), static_cast<long long>(rem % 60));
  std::string text(buf, n);
  // Zero or out-of-range nanos print no fraction; others take 3, 6 or 9 digits, the fewest that
  // lose nothing: 5000000 gives ".005", 1500 gives ".000001500".
  if (nanos > 0 && nanos < 1000000000) {
    if (nanos % 1000000 == 0) {
      std::snprintf(buf, sizeof buf, ".%03d", nanos / 1000000);
    } else if (nanos % 1000 == 0) {
      std::snprintf(buf, sizeof buf, ".%06d", nanos / 1000);
    } else {
      std::snprintf(buf, sizeof buf, ".%09d", nanos);
    }
    text += buf;
  }
  text += 'Z';
  String(text);
}

}  // namespace kavro::messages
