#pragma once
#include <cstddef>
#include <string>

namespace icestand {

// The cached data file CommonLink.save: the text as one serialized string record.
//   header record  byte 0, then root id 1, header id -1, major version 1, minor version 0
//                  (each a 32-bit little-endian integer)
//   string record  byte 6, object id 1 (32-bit), the UTF-8 byte count as a variable-length
//                  integer (seven bits a byte, lowest first, top bit set while more follow), the text
//   end record     byte 11
namespace CommonLinkSave {
constexpr size_t kMaxTextBytes = size_t{1} << 20;  // as large as a downloaded data file may be
std::string Encode(const std::string& text);
// Checks every field and length; anything else (short, long, wrong values, bad UTF-8) is refused
// with a reason in `error`.
bool Decode(const std::string& bytes, std::string& text, std::string& error);
}  // namespace CommonLinkSave

}  // namespace icestand
