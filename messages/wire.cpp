/*
 * Holds the larger steps of the wire format: long varints, wrapper and map-entry messages,
 * skipping of unwanted fields and growth of the write buffer. A nested message is read between
 * Enter and Leave, which narrow _end to its length so that ReadTag returns 0 there. When writing,
 * the length goes out before the payload, so the size functions must agree exactly with the bytes
 * written.
 */
#include "messages/wire.h"

#include <algorithm>

namespace kavro::messages {

uint64_t Reader::ReadVarintSlow() {
  uint64_t result = 0;
  // At most ten bytes, shifts 0 to 63, low bits first: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
  for (int shift = 0; shift < 70; shift += 7) {
    if (_p == _end) throw InvalidDataError("truncated varint");
    uint8_t b = *_p++;
    result |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) return result;
  }
  throw InvalidDataError("varint too long");
}

void Reader::ReadInt32Wrapper(std::optional<int32_t>& field) {
  size_t len = ReadLength();
  const uint8_t* oldEnd = Enter(len);
  int32_t v = 0;
  while (uint32_t tag = ReadTag()) {
    if (tag == MakeTag(1, WireType::Varint)) {
      v = ReadInt32();
    } else {
      SkipField(tag);
    }
  }
  Leave(oldEnd);
  // An empty wrapper still sets an unset field to 0, which keeps a present zero apart from an
  // absent field.
  if (!(field.has_value() && v == 0)) field = v;
}

// Clears neither string, so the caller must pass them empty for a missing part to read as empty.
void Reader::ReadStringMapEntry(std::string& key, std::string& value) {
  size_t len = ReadLength();
  const uint8_t* oldEnd = Enter(len);
  while (uint32_t tag = ReadTag()) {
    if (tag == MakeTag(1, WireType::LengthDelimited)) {
      ReadString(key);
    } else if (tag == MakeTag(2, WireType::LengthDelimited)) {
      ReadString(value);
    } else {
      SkipField(tag);
    }
  }
  Leave(oldEnd);
}

void Reader::SkipField(uint32_t tag) {
  switch (static_cast<WireType>(tag & 7)) {
    case WireType::Varint:
      ReadVarint();
      return;
    case WireType::Fixed64:
      Need(8);
      _p += 8;
      return;
    case WireType::LengthDelimited: {
      size_t len = ReadLength();
      // ReadLength has already checked len against _end.
      _p += len;
      return;
    }
    case WireType::StartGroup:
      SkipGroup(tag);
      return;
    case WireType::Fixed32:
      Need(4);
      _p += 4;
      return;
    default:
      throw InvalidDataError("invalid wire type");
  }
}

void Reader::SkipGroup(uint32_t startTag) {
  // SkipField and SkipGroup call each other; the depth shared with Enter bounds that recursion.
  if (++_depth > kRecursionLimit) throw InvalidDataError("message nested too deeply");
  // The end tag has the same field number: a group opened by 11 (field 1) closes with 12.
  const uint32_t endTag = (startTag & ~7u) | static_cast<uint32_t>(WireType::EndGroup);
  for (;;) {
    uint32_t tag = ReadTag();
    if (tag == 0) throw InvalidDataError("unterminated group");
    if (tag == endTag) break;
    if ((tag & 7) == static_cast<uint32_t>(WireType::EndGroup)) throw InvalidDataError("mismatched end group");
    SkipField(tag);
  }
  --_depth;
}

void Writer::Bind(size_t used) {
  // Growing to the existing capacity allocates nothing; only a spare room below kSlack does.
  _out.resize(std::max(_out.capacity(), used + kSlack));
  _p = _out.data() + used;
  _end = _out.data() + _out.size();
}

void Writer::Grow(size_t n) {
  // Taken before the resize, which may move the buffer and leave _p and _end dangling.
  const size_t used = static_cast<size_t>(_p - _out.data());
  _out.resize(std::max(_out.size() * 2, used + n + kSlack));
  _p = _out.data() + used;
  _end = _out.data() + _out.size();
}

void Writer::WriteInt32Wrapper(int32_t v) {
  // Zero goes out as length 0 without a payload. The field's own tag is not written here.
  WriteVarint(Int32WrapperSize(v));
  if (v != 0) {
    WriteTag(MakeTag(1, WireType::Varint));
    WriteInt32(v);
  }
}

void Writer::WriteStringMapEntry(uint32_t tag, const std::string& key, const std::string& value) {
  WriteTag(tag);
  // Key "a" and value "bc" take 3 + 4 bytes, so the length is 7.
  WriteVarint(StringMapEntrySize(key, value));
  if (!key.empty()) {
    WriteTag(MakeTag(1, WireType::LengthDelimited));
    WriteString(key);
  }
  if (!value.empty()) {
    WriteTag(MakeTag(2, WireType::LengthDelimited));
    WriteString(value);
  }
}

}  // namespace kavro::messages
