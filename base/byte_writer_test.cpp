/*
 * Pins the byte layout that ByteWriter produces and the way ByteReader takes it apart again. The
 * writer tests compare whole buffers with hand-built strings, so a change of byte order, length
 * prefix or growth shows up as a differing byte. The reader tests play a written buffer back in
 * the same order, then feed short broken inputs and check that the first error sticks.
 */
#include "base/byte_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/byte_reader.h"

namespace base {
namespace {

TEST(ByteWriterTest, WritesLittleEndianFieldsAcrossGrowthAndHandsThemOver) {
  ByteWriter w(8);
  const std::string longText(3000, 'x');  // longer than a growth step
  // Twice: a writer that has handed its bytes over starts again empty.
  for (int round = 0; round < 2; ++round) {
    w.I32(-2);
    w.I64(0x0102030405060708);
    w.F32(1.0f);
    w.Bool(true);
    w.Str("ab");
    // The size asked for covers what goes into the span: 4 bytes of length prefix, 3000 of text
    // and 1 for the flag.
    ByteSpan s = w.Open(4 + longText.size() + 1);
    s.Str(longText);
    s.Bool(false);
    w.Close(s);
    w.F64(-0.0);
    const std::string bytes = w.Take();
    // The literal is split before "ab" because a and b are hex digits and would be swallowed by
    // the \x00 escape. The explicit 27 keeps the embedded zero bytes: 4 + 8 + 4 + 1 + 6 for the
    // fields, then the prefix of the long text, 3000 = 0x0BB8, low byte first.
    const std::string head("\xFE\xFF\xFF\xFF\x08\x07\x06\x05\x04\x03\x02\x01\x00\x00\x80\x3F\x01\x02\x00\x00\x00"
                           "ab\xB8\x0B\x00\x00",
                           27);
    // Stops the test on a wrong size, since substr below throws when its start lies past the end.
    ASSERT_EQ(bytes.size(), head.size() + longText.size() + 1 + 8) << "round " << round;
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_EQ(bytes.substr(head.size(), longText.size()), longText);
    // One zero byte for the flag, then -0.0, whose sign bit sits in the last of its eight bytes.
    EXPECT_EQ(bytes.substr(head.size() + longText.size()), std::string("\0\0\0\0\0\0\0\0\x80", 9));
  }
}

TEST(ByteWriterTest, TextsOfEveryShortLengthArriveWhole) {
  // Every length a short copy treats on its own way, and the lengths at its edges, back to back.
  ByteWriter w;
  std::string expected;
  for (size_t n = 0; n <= 40; ++n) {
    std::string text;
    // The start letter moves with n ("B", then "CD"), so bytes left over from a neighbouring text
    // would not match.
    for (size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('A' + (n + i) % 26));
    w.Str(text);
    expected += std::string{static_cast<char>(n), '\0', '\0', '\0'} + text;
  }
  EXPECT_EQ(w.Take(), expected);
}

TEST(ByteReaderTest, ReadsBackWhatTheWriterWrote) {
  ByteWriter w;
  w.U8(200);
  w.U16(0xBEEF);
  w.U32(7);
  w.U64(1ull << 40);
  w.I32(-3);
  w.I64(-4);
  w.F32(1.5f);
  w.F64(-2.25);
  w.Bool(true);
  w.Str("text");
  w.Raw("KV");
  const std::string bytes = w.Take();
  ByteReader r(bytes);
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  uint64_t u64 = 0;
  int32_t i32 = 0;
  int64_t i64 = 0;
  float f32 = 0;
  double f64 = 0;
  bool flag = false;
  std::string text;
  std::string_view raw;
  // Reads run in the order of the writes, and && stops at the first failure. Raw carries no length
  // prefix, so the reader has to be told 2.
  ASSERT_TRUE(r.U8(u8) && r.U16(u16) && r.U32(u32) && r.U64(u64) && r.I32(i32) && r.I64(i64) && r.F32(f32) &&
              r.F64(f64) && r.Bool(flag) && r.Str(text) && r.Raw(raw, 2));
  EXPECT_EQ(u8, 200);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(u32, 7u);
  EXPECT_EQ(u64, 1ull << 40);
  EXPECT_EQ(i32, -3);
  EXPECT_EQ(i64, -4);
  EXPECT_EQ(f32, 1.5f);
  EXPECT_EQ(f64, -2.25);
  EXPECT_TRUE(flag);
  EXPECT_EQ(text, "text");
  EXPECT_EQ(raw, "KV");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.Error(), nullptr);
}

TEST(ByteReaderTest, TheFirstFailureStopsEveryReadAndSaysWhy) {
  uint32_t u32 = 0;
  bool flag = false;
  std::string text;
  size_t n = 0;
  const struct {
    std::string bytes;
    ByteReader::Limits limits;
    std::function<bool(ByteReader&)> read;
    const char* error;
  } cases[] = {
      {std::string("\x01\x00", 2), {}, [&](ByteReader& r) { return r.U32(u32); }, "truncated"},
      {std::string("\x02", 1), {}, [&](ByteReader& r) { return r.Bool(flag); }, "bad flag"},
      {std::string("\x05\x00\x00\x00" "abc", 7), {}, [&](ByteReader& r) { return r.Str(text); }, "truncated"},
      {std::string("\x05\x00\x00\x00" "abcde", 9), {.maxString = 4}, [&](ByteReader& r) { return r.Str(text); },
       "string too long"},
      // Three elements of a byte each in two bytes, and more than the maximum.
      {std::string("\x03\x00\x00\x00" "ab", 6), {}, [&](ByteReader& r) { return r.Count(n, 8, 1); },
       "count out of bounds"},
      {std::string("\x09\x00\x00\x00", 4), {}, [&](ByteReader& r) { return r.Count(n, 8); }, "count out of bounds"},
      {std::string("\x01", 1), {}, [](ByteReader& r) { return r.Fail("duplicate index"); }, "duplicate index"},
  };
  for (const auto& c : cases) {
    ByteReader r(c.bytes, c.limits);
    EXPECT_FALSE(c.read(r)) << c.error;
    EXPECT_STREQ(r.Error(), c.error);
    uint8_t after = 0;
    // In the last case the byte 0x01 is still unread, so this read fails because of the earlier
    // error and not for lack of input.
    EXPECT_FALSE(r.U8(after)) << c.error;  // nothing reads on
    EXPECT_STREQ(r.Error(), c.error);
  }
}

}  // namespace
}  // namespace base
