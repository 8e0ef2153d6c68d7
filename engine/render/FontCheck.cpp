/*
 * Walks the raw bytes of a font file and accepts it when the structures it visits are present, in
 * bounds and consistent. CheckFont reads the table directory into bounded Span views of the
 * caller's buffer, runs CheckCff first when the outlines are CFF, then Font::Check. That settles
 * the glyph count and offset format, which the later glyph offset, character map and outline
 * checks rely on. A failed check throws a Fail from whatever depth it is at, and CheckFont turns
 * it into false plus a reason. Reads are big-endian and unchecked in themselves, so a bounds test
 * has to come before them.
 */
#include "engine/render/FontCheck.h"

#include <cstdint>
#include <map>

namespace engine {

namespace {

constexpr int kFirstChar = 32, kLastChar = 255;  // the characters the atlas bakes
// The glyph a character maps to is depth 0, so parts may nest eight levels below it; the ninth is
// refused.
constexpr int kMaxComponentDepth = 8;

// A view that owns nothing: the buffer must outlive it. Offsets are relative to the view, so a Sub
// of a table counts from its own start.
struct Span {
  const unsigned char* data = nullptr;
  size_t size = 0;
  // Written as a subtraction because at + n could wrap round for huge values read from the file;
  // the first test keeps size - at from going below zero. n may be 0, which just asks whether `at`
  // is within or exactly at the end.
  bool Has(size_t at, size_t n) const { return at <= size && n <= size - at; }
  uint32_t U8(size_t at) const { return data[at]; }
  uint32_t U16(size_t at) const { return (uint32_t(data[at]) << 8) | data[at + 1]; }
  // The cast to 16 bits restores the sign: 0xFFFF reads as -1, not 65535.
  int32_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const { return (U16(at) << 16) | U16(at + 2); }
  Span Sub(size_t at, size_t n) const { return {data + at, n}; }
};

// Thrown by the checks and caught in CheckFont, so the helpers need no error return of their own.
struct Fail {
  std::string why;
};

void Need(bool ok, const char* why) {
  if (!ok) throw Fail{why};
}

// The tables both kinds share, and TrueType's own outlines.
struct Font {
  Span head, maxp, hhea, hmtx, loca, glyf, cmap;
  size_t cffGlyphs = 0;  // CFF outlines: how many the CFF table holds; 0 for TrueType
  uint32_t glyphs = 0;
  bool longOffsets = false;

  void Check() {
    Need(head.size >= 54, "the head table is too short");
    uint32_t format = head.U16(50);
    Need(format <= 1, "the head table has an unknown glyph offset format");
    longOffsets = format == 1;
    Need(maxp.size >= 6, "the maxp table is too short");
    // Set before anything that takes a glyph number, since the metrics, loca and cmap checks all
    // compare with it.
    glyphs = maxp.U16(4);
    Need(glyphs > 0, "the font has no glyphs");
    Need(hhea.size >= 36, "the hhea table is too short");
    // Descent is normally negative, so 800 and -200 give 1000; a zero or negative height is
    // refused.
    Need(hhea.I16(4) - hhea.I16(6) > 0, "the font's ascent and descent make no line height");
    uint32_t metrics = hhea.U16(34);
    Need(metrics >= 1 && metrics <= glyphs, "the hhea table counts more metrics than glyphs");
    // The first `metrics` glyphs have four bytes each and the rest two: 100 glyphs with 3 metrics
    // need 12 + 194 = 206 bytes.
    Need(hmtx.size >= 4ull * metrics + 2ull * (glyphs - metrics), "the hmtx table is too short");
    if (!cffGlyphs) {
      // One entry more than there are glyphs, because a glyph ends where the next one starts.
      Need(loca.size >= (glyphs + 1ull) * (longOffsets ? 4 : 2), "the loca table is too short");
      // Covers the whole font, not just the baked characters, so CheckGlyph can cut out any glyph
      // below `glyphs` without testing its range again.
      for (uint32_t g = 0; g < glyphs; ++g) {
        Need(GlyphAt(g) <= GlyphAt(g + 1), "the loca table runs backwards");
        Need(GlyphAt(g + 1) <= glyf.size, "a glyph lies outside the glyf table");
      }
    }
    // Must come after the loca loop: following the characters leads into CheckGlyph, which relies
    // on those offsets.
    CheckCmap();
  }

  // Short offsets are stored halved, so a stored 150 means byte 300; long ones are stored as they
  // are.
  size_t GlyphAt(uint32_t g) const { return longOffsets ? loca.U32(g * 4) : loca.U16(g * 2) * 2u; }

  // The subtable the library picks (its rule: the last Unicode one), then every baked character.
  void CheckCmap() {
    Need(cmap.Has(0, 4), "the cmap table is too short");
    uint32_t count = cmap.U16(2);
    Need(cmap.Has(4, 8ull * count), "the cmap table is too short");
    size_t chosen = 0;
    for (uint32_t i = 0; i < count; ++i) {
      size_t rec = 4 + 8 * i;
      uint32_t platform = cmap.U16(rec), encoding = cmap.U16(rec + 2);
      // No break here, so a later match replaces an earlier one. Offset 0 would be the cmap header
      // itself, which lets 0 mean "none found".
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) chosen = cmap.U32(rec + 4);
    }
    Need(chosen != 0, "the cmap table has no Unicode mapping");
    Need(cmap.Has(chosen, 8), "the cmap subtable lies outside the table");
    Span t = cmap.Sub(chosen, cmap.size - chosen);
    uint32_t format = t.U16(0);
    std::map<uint32_t, bool> seen;
    auto glyph = [&](uint32_t g) {
      // A CFF font states its glyph count twice, in maxp and in the CFF table, and the number must
      // be below both.
      Need(g < glyphs && (!cffGlyphs || g < cffGlyphs), "the cmap table maps a character to a glyph that is not there");
      if (!cffGlyphs && !seen.count(g)) CheckGlyph(g, 0, seen);
    };
    glyph(0);  // drawn for characters the font lacks
    if (format == 0) {
      Need(t.Has(6, 256), "the cmap subtable is too short");
      for (int c = kFirstChar; c <= kLastChar; ++c) glyph(t.U8(6 + c));
    } else if (format == 6) {
      Need(t.Has(0, 10), "the cmap subtable is too short");
      uint32_t first = t.U16(6), n = t.U16(8);
      Need(t.Has(10, 2ull * n), "the cmap subtable is too short");
      for (uint32_t c = kFirstChar; c <= kLastChar; ++c)
        if (c >= first && c < first + n) glyph(t.U16(10 + 2 * (c - first)));
    } else if (format == 4) {
      Need(t.Has(0, 14), "the cmap subtable is too short");
      uint32_t segX2 = t.U16(6);
      Need(segX2 >= 2 && segX2 % 2 == 0, "the cmap subtable has a bad segment count");
      // segX2 is twice the segment count, thus the byte length of each of the four arrays; two
      // spare bytes follow the first. With segX2 = 8 they start at 14, 24, 32 and 40.
      size_t ends = 14, starts = ends + segX2 + 2, deltas = starts + segX2, ranges = deltas + segX2;
      // The ranges array comes last, so this one test covers the other three as well.
      Need(t.Has(ranges, segX2), "the cmap subtable is too short");
      for (uint32_t c = kFirstChar; c <= kLastChar; ++c) {
        for (uint32_t s = 0; s < segX2 / 2; ++s) {
          // The first segment ending at or after c decides. If it starts beyond c, the character
          // is unmapped and glyph 0, already checked, serves.
          if (c > t.U16(ends + 2 * s)) continue;
          uint32_t start = t.U16(starts + 2 * s);
          if (c < start) break;
          uint32_t range = t.U16(ranges + 2 * s);
          if (range == 0) {
            // The delta is added modulo 65536, which is how it can lower a number: 65 + 65508 =
            // 65573, masked to 37.
            glyph((c + t.U16(deltas + 2 * s)) & 0xffff);
          } else {
            // The range offset counts from the position of its own entry, not from the start of
            // the subtable, so the target depends on s and must be tested for each character.
            size_t at = ranges + 2 * s + range + 2 * (c - start);
            Need(t.Has(at, 2), "the cmap subtable points outside itself");
            glyph(t.U16(at));
          }
          break;
        }
      }
    } else if (format == 12 || format == 13) {
      Need(t.Has(0, 16), "the cmap subtable is too short");
      uint32_t groups = t.U32(12);
      Need(t.Has(16, 12ull * groups), "the cmap subtable is too short");
      for (uint32_t c = kFirstChar; c <= kLastChar; ++c)
        for (uint32_t i = 0; i < groups; ++i) {
          size_t g = 16 + 12 * i;
          if (c < t.U32(g) || c > t.U32(g + 4)) continue;
          // Format 12 counts upward through a group, so a group from 65 with glyph 10 gives 12 for
          // character 67; format 13 gives the whole group one glyph.
          glyph(format == 12 ? t.U32(g + 8) + (c - t.U32(g)) : t.U32(g + 8));
          break;
        }
    } else {
      throw Fail{"the cmap subtable has a format the font library cannot read"};
    }
  }

  // A simple glyph's points must fit its bytes; a composite's parts must be glyphs, not too deep.
  void CheckGlyph(uint32_t g, int depth, std::map<uint32_t, bool>& seen) {
    // Marked on entry, so characters sharing a glyph check it once. Parts of composites are
    // followed regardless of the mark, leaving the depth limit to stop a glyph that contains
    // itself.
    seen[g] = true;
    Need(depth <= kMaxComponentDepth, "a composite glyph nests too deep (or refers to itself)");
    size_t from = GlyphAt(g), to = GlyphAt(g + 1);
    if (from == to) return;  // no outline
    Span s = glyf.Sub(from, to - from);
    Need(s.size >= 10, "a glyph is too short");
    int contours = s.I16(0);
    if (contours > 0) {
      size_t at = 10;
      // Two bytes for each contour's last point, plus two for the instruction length read below.
      Need(s.Has(at, 2ull * contours + 2), "a glyph is too short for its contours");
      uint32_t last = 0;
      for (int c = 0; c < contours; ++c) {
        uint32_t end = s.U16(at + 2 * c);
        // Strictly rising ends make the final one the highest point number, so ends 3 and 7 mean 8
        // points.
        Need(c == 0 || end > last, "a glyph's contours run backwards");
        last = end;
      }
      at += 2 * contours;
      uint32_t instructions = s.U16(at);
      at += 2 + instructions;
      Need(s.Has(at, 0), "a glyph is too short for its instructions");
      uint32_t points = last + 1;
      size_t xBytes = 0, yBytes = 0;
      for (uint32_t p = 0; p < points;) {
        Need(s.Has(at, 1), "a glyph is too short for its points");
        uint32_t flags = s.U8(at++), repeat = 1;
        // A repeat byte of 3 makes this flag serve four points in all.
        if (flags & 8) {
          Need(s.Has(at, 1), "a glyph is too short for its points");
          repeat += s.U8(at++);
        }
        // A short coordinate takes one byte; otherwise the second bit means "same as before" with
        // no bytes, and without it the coordinate takes two. Four points with short x and full y
        // add 4 and 8.
        size_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2, y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        xBytes += x * repeat, yBytes += y * repeat;
        p += repeat;
      }
      Need(s.Has(at, xBytes + yBytes), "a glyph is too short for its points");
    } else if (contours < 0) {
      size_t at = 10;
      for (bool more = true; more;) {
        Need(s.Has(at, 4), "a composite glyph is too short");
        uint32_t flags = s.U16(at), part = s.U16(at + 2);
        // Steps over flags and part number, two offsets as words or bytes, then a scale of one,
        // two or four 16-bit values. Flags 0x29 give 4 + 4 + 2 = 10 bytes, with another part to
        // follow.
        at += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
        Need(s.Has(at, 0), "a composite glyph is too short");
        Need(part < glyphs, "a composite glyph uses a glyph that is not there");
        CheckGlyph(part, depth + 1, seen);
        more = flags & 0x20;
      }
    }
  }
};

// ---- CFF outlines ----

// An INDEX at `at`: returns where it ends; `items` gets each item's [start, end).
size_t CffIndex(const Span& cff, size_t at, std::vector<std::pair<size_t, size_t>>* items = nullptr) {
  Need(cff.Has(at, 2), "a CFF index lies outside the table");
  uint32_t count = cff.U16(at);
  // An empty index is just its count, with no offset size or offsets after it.
  if (count == 0) return at + 2;
  Need(cff.Has(at + 2, 1), "a CFF index lies outside the table");
  uint32_t size = cff.U8(at + 2);
  Need(size >= 1 && size <= 4, "a CFF index has a bad offset size");
  // Offsets count from 1, so base is the byte before the data. At 10 with two items and one-byte
  // offsets, the offsets fill 13 to 15, base is 15 and the first item starts at 16.
  size_t offsets = at + 3, base = offsets + (count + 1ull) * size - 1;
  Need(cff.Has(offsets, (count + 1ull) * size), "a CFF index lies outside the table");
  auto offset = [&](uint32_t i) {
    size_t v = 0;
    for (uint32_t k = 0; k < size; ++k) v = (v << 8) | cff.U8(offsets + i * size + k);
    return v;
  };
  Need(offset(0) == 1, "a CFF index does not start at 1");
  for (uint32_t i = 0; i < count; ++i) {
    Need(offset(i) <= offset(i + 1), "a CFF index runs backwards");
    if (items) items->push_back({base + offset(i), base + offset(i + 1)});
  }
  // Offsets do not decrease, so testing the last one bounds every item.
  Need(cff.Has(base + 1, offset(count) - 1), "a CFF index lies outside the table");
  return base + offset(count);
}

// The operands of each operator in a DICT; every byte must be one the library can read.
std::map<uint32_t, std::vector<double>> CffDict(const Span& cff, size_t from, size_t to) {
  std::map<uint32_t, std::vector<double>> out;
  std::vector<double> operands;
  for (size_t at = from; at < to;) {
    uint32_t b = cff.U8(at++);
    if (b <= 21) {
      uint32_t op = b;
      if (b == 12) {
        Need(at < to, "a CFF dictionary ends inside an operator");
        // Two-byte operators are keyed from 0x100 up so they cannot collide with the one-byte
        // ones.
        op = 0x100 | cff.U8(at++);
      }
      // Operands come before their operator, and a repeated operator replaces the earlier entry.
      out[op] = operands;
      operands.clear();
    } else if (b == 28 || b == 29) {
      size_t n = b == 28 ? 2 : 4;
      Need(at + n <= to, "a CFF dictionary ends inside a number");
      operands.push_back(n == 2 ? double(cff.I16(at)) : double(int32_t(cff.U32(at))));
      at += n;
    } else if (b == 30) {
      // A real number is packed in half-bytes and ends at the first 0xF. Its value is not worked
      // out; 0 is pushed so the operand count stays right.
      for (bool end = false; !end;) {
        Need(at < to, "a CFF dictionary ends inside a number");
        uint32_t v = cff.U8(at++);
        end = (v & 0x0f) == 0x0f || (v >> 4) == 0x0f;
      }
      operands.push_back(0);
    } else if (b >= 32 && b <= 246) {
      // One byte covers -107 to 107.
      operands.push_back(double(int(b) - 139));
    } else if (b >= 247 && b <= 254) {
      Need(at < to, "a CFF dictionary ends inside a number");
      uint32_t b1 = cff.U8(at++);
      // Two bytes carry on from there: 247 then 0 gives 108, 250 then 255 gives 1131, and 251 then
      // 0 gives -108.
      operands.push_back(b <= 250 ? double((int(b) - 247) * 256 + int(b1) + 108) : double(-(int(b) - 251) * 256 - int(b1) - 108));
    } else {
      throw Fail{"a CFF dictionary holds a byte the font library cannot read"};
    }
  }
  return out;
}

// Returns how many glyph outlines the table holds.
size_t CheckCff(const Span& cff) {
  Need(cff.Has(0, 4), "the CFF table is too short");
  size_t at = cff.U8(2);  // header size
  // The indexes lie back to back, so each must be walked to learn where the next begins.
  at = CffIndex(cff, at);  // names
  std::vector<std::pair<size_t, size_t>> top;
  at = CffIndex(cff, at, &top);
  Need(!top.empty(), "the CFF table has no top dictionary");
  at = CffIndex(cff, at);  // strings
  CffIndex(cff, at);       // global subroutines
  auto dict = CffDict(cff, top[0].first, top[0].second);
  Need(!dict.count(0x100 | 36) && !dict.count(0x100 | 37), "CID-keyed CFF fonts are not supported");
  // An absent entry passes, since Type 2 is the format's default.
  Need(!dict.count(0x100 | 6) || (dict[0x100 | 6].size() == 1 && dict[0x100 | 6][0] == 2), "the CFF outlines are not Type 2");
  Need(dict.count(17) && dict[17].size() == 1 && dict[17][0] > 0, "the CFF table has no glyph outlines");
  std::vector<std::pair<size_t, size_t>> glyphs;
  CffIndex(cff, static_cast<size_t>(dict[17][0]), &glyphs);
  Need(!glyphs.empty(), "the CFF table has no glyph outlines");
  if (dict.count(18)) {
    Need(dict[18].size() == 2 && dict[18][0] >= 0 && dict[18][1] >= 0, "the CFF private dictionary is malformed");
    // The size comes first, then the offset from the start of the table.
    size_t size = static_cast<size_t>(dict[18][0]), start = static_cast<size_t>(dict[18][1]);
    Need(cff.Has(start, size), "the CFF private dictionary lies outside the table");
    auto priv = CffDict(cff, start, start + size);
    if (priv.count(19)) {
      Need(priv[19].size() == 1 && priv[19][0] >= 0, "the CFF private dictionary is malformed");
      // The local subroutines are placed relative to the private dictionary, not the table, hence
      // the added start.
      CffIndex(cff, start + static_cast<size_t>(priv[19][0]));
    }
  }
  return glyphs.size();
}

}  // namespace

bool CheckFont(const std::vector<unsigned char>& bytes, std::string& why) {
  try {
    Span file{bytes.data(), bytes.size()};
    Need(file.Has(0, 12), "the file is too short for a font");
    uint32_t version = file.U32(0);
    bool cff = version == 0x4f54544f;  // "OTTO"
    Need(cff || version == 0x00010000 || version == 0x74727565, "not a TrueType or OpenType font");
    uint32_t tables = file.U16(4);
    Need(file.Has(12, 16ull * tables), "the table directory runs past the end of the file");
    std::map<std::string, Span> found;
    for (uint32_t i = 0; i < tables; ++i) {
      size_t rec = 12 + 16 * i;
      std::string tag(reinterpret_cast<const char*>(bytes.data() + rec), 4);
      size_t offset = file.U32(rec + 8), length = file.U32(rec + 12);
      if (!file.Has(offset, length)) throw Fail{"the " + tag + " table lies outside the file"};
      // If a tag occurs twice, the later entry wins.
      found[tag] = file.Sub(offset, length);
    }
    std::vector<const char*> needed = {"cmap", "head", "hhea", "hmtx", "maxp"};
    needed.push_back(cff ? "CFF " : "glyf");
    if (!cff) needed.push_back("loca");
    for (const char* tag : needed)
      if (!found.count(tag)) throw Fail{std::string("the font has no ") + tag + " table"};
    // The order must match Font's fields. For a CFF font without loca or glyf, the lookup yields
    // empty spans, which Check leaves unread.
    Font font{found["head"], found["maxp"], found["hhea"], found["hmtx"], found["loca"], found["glyf"], found["cmap"]};
    // Must be set before Check, which takes a nonzero count as the sign of CFF outlines; CheckCff
    // refuses an empty set, so it returns at least 1.
    if (cff) font.cffGlyphs = CheckCff(found["CFF "]);
    font.Check();
    return true;
  } catch (const Fail& f) {
    why = f.why;
    return false;
  }
}

}  // namespace engine
