#pragma once
#include <string>
#include <vector>

namespace engine {

// Checks a font file before the font library reads it (the library trusts its input): the table
// directory and every table inside the file; for TrueType outlines the header, metrics, glyph
// index and the glyphs of the characters we draw (space to ÿ); for CFF outlines the structures
// the library walks. False with the reason in `why`.
bool CheckFont(const std::vector<unsigned char>& data, std::string& why);

}  // namespace engine
