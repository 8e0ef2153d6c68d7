/*
 * Converts text to and from a fixed header, one length-prefixed string and an end byte. Encode
 * writes the parts in order; Decode walks the same order with a Reader and stops at the first
 * mismatch. Both use the same constants, and Decode takes only the shortest form of a length, so
 * bytes it accepts encode back unchanged.
 */
#include "game/ads/CommonLinkSave.h"

#include <cstdint>

namespace icestand {

namespace CommonLinkSave {

namespace {

constexpr uint8_t kHeaderRecord = 0, kStringRecord = 6, kEndRecord = 11;
constexpr int32_t kHeader[] = {1, -1, 1, 0};  // root id, header id, major, minor
constexpr int32_t kObjectId = 1;

void PutInt32(std::string& out, int32_t value) {
  // Shifting an unsigned copy gives plain bit moves: -1 is written as FF FF FF FF, and 1 as 01 00
  // 00 00.
  auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Reads the bytes with a cursor that never passes the end.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  size_t left() const { return bytes_.size() - at_; }
  bool Byte(uint8_t& out) {
    if (left() < 1) return false;
    out = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  bool Int32(int32_t& out) {
    if (left() < 4) return false;
    uint32_t u = 0;
    // The inner cast drops the sign of char; without it a byte such as FF would widen to all ones
    // and spoil the higher bytes.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    out = static_cast<int32_t>(u);
    return true;
  }
  // A non-negative 31-bit count in as few bytes as it needs (at most five), as the writer puts it.
  bool Count(uint32_t& out) {
    out = 0;
    // Each byte adds seven bits, lowest first: AC 02 gives 44 + (2 << 7) = 300.
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b;
      if (!Byte(b)) return false;
      // The fifth byte holds bits 28 to 30, so anything above 7 would pass 31 bits or call for a
      // sixth byte.
      if (shift == 28 && b > 0x07) return false;
      out |= static_cast<uint32_t>(b & 0x7F) << shift;
      // A final zero byte after others adds nothing: 80 00 would be a second spelling of 0, so it
      // is refused.
      if (!(b & 0x80)) return shift == 0 || b != 0;
    }
    return false;
  }
  // The caller checks n against left() first: substr would quietly return less while the cursor
  // still moved by n.
  std::string Take(size_t n) {
    std::string s = bytes_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<uint8_t>(s[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
    else return false;
    // The index i + extra is the sequence's last byte, so it has to lie inside the text.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto d = static_cast<uint8_t>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Lowest code point allowed for each number of extra bytes. C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string Encode(const std::string& text) {
  std::string out;
  // Room for everything around the text at its largest: 17 header bytes, 5 before the length, up
  // to 5 for the length and 1 at the end.
  out.reserve(text.size() + 28);
  out.push_back(static_cast<char>(kHeaderRecord));
  for (int32_t v : kHeader) PutInt32(out, v);
  out.push_back(static_cast<char>(kStringRecord));
  PutInt32(out, kObjectId);
  for (auto n = static_cast<uint32_t>(text.size());; n >>= 7) {
    uint8_t b = n & 0x7F;
    if (n > 0x7F) {
      out.push_back(static_cast<char>(b | 0x80));
      continue;
    }
    out.push_back(static_cast<char>(b));
    break;
  }
  out += text;
  out.push_back(static_cast<char>(kEndRecord));
  return out;
}

bool Decode(const std::string& bytes, std::string& text, std::string& error) {
  Reader in(bytes);
  auto fail = [&](const char* why) {
    error = why;
    return false;
  };
  uint8_t record;
  int32_t value;
  if (!in.Byte(record) || record != kHeaderRecord) return fail("no serialization header record");
  for (int32_t expected : kHeader)
    if (!in.Int32(value) || value != expected) return fail("unexpected serialization header");
  if (!in.Byte(record) || record != kStringRecord) return fail("no string record");
  if (!in.Int32(value) || value != kObjectId) return fail("unexpected string record id");
  uint32_t length;
  if (!in.Count(length)) return fail("malformed text length");
  if (length > kMaxTextBytes) return fail("text longer than the data file may be");
  if (length > in.left()) return fail("text shorter than its length");
  std::string read = in.Take(length);
  if (!ValidUtf8(read)) return fail("text is not UTF-8");
  if (!in.Byte(record) || record != kEndRecord) return fail("no end record");
  if (in.left() != 0) return fail("bytes after the end record");
  // Set only after the last check, so a refusal leaves the caller's text as it was.
  text = std::move(read);
  return true;
}

}  // namespace CommonLinkSave

}  // namespace icestand
