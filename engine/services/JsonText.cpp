/*
 * Parses JSON with a depth limit and one-line error messages, and offers checked number
 * conversions and short printable excerpts. ParseJson feeds nlohmann's parser events to a Builder,
 * which assembles the document and keeps the first error. Error texts pass through Describe, which
 * gives them a place and cuts long tokens. The output arguments of the parse and the conversions
 * change only on success.
 */
#include "engine/services/JsonText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

using Json = nlohmann::json;

namespace {

// "line L, column C" of a byte offset (both counted from 1).
std::string PlaceOf(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') line++, column = 1;
    else column++;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket past the nesting limit, skipping strings and comments.
std::size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // A backslash skips the next character too, so an escaped quote does not end the string and
      // brackets inside it are not counted.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      // Stops on the star; the step after it moves to the slash and the outer loop moves past
      // that.
      for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/');) ++i;
      ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// A parser's message as "line L, column C: what", the token it quotes cut short.
std::string Describe(std::string_view text, std::size_t at, std::string what) {
  // Removes the library's tag from the front of the message.
  if (size_t tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);  // "[json.exception...] "
  std::string place = PlaceOf(text, at);
  if (what.rfind("parse error at ", 0) == 0) {  // "parse error at line 1, column 2: syntax error ..."
    size_t colon = what.find(": ");
    if (colon != std::string::npos) {
      place = what.substr(15, colon - 15);
      what = what.substr(colon + 2);
    }
  }
  if (size_t from = what.find("last read: '"); from != std::string::npos) {
    // 12 is the length of "last read: '". The quoted part runs to the last quote in the message,
    // so a quote inside the token does not cut it early.
    from += 12;
    size_t to = what.rfind('\'');
    if (to != std::string::npos && to >= from)
      what = what.substr(0, from) + Printable(std::string_view(what).substr(from, to - from), 32) + what.substr(to);
  }
  return place + ": " + Printable(what, 160);
}

// Builds the document from parser events on a stack of its own (no recursion), refusing nesting
// past the limit and keeping the first error.
class Builder {
 public:
  Builder(std::string_view text, Json& root) : text_(text), root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(Json::number_integer_t v) { return Put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
  bool string(Json::string_t& v) { return Put(std::move(v)); }
  bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(Json::string_t& k) {
    // Creates the entry at once and remembers where its value goes. A repeated key finds the same
    // entry, so the last value wins.
    slot_ = &(*open_.back())[k];
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t at, const std::string&, const Json::exception& e) {
    Fail(Describe(text_, at, e.what()));
    return false;
  }

  void Fail(std::string line) {
    // Later failures do not replace the first one.
    if (error.empty()) error = std::move(line);
  }
  std::string error;

 private:
  // Stores a value in the root, the open array or the slot of the last key, and returns where it
  // now lives so that Open can push it. Those addresses stay valid because a parent gets no new
  // elements while its child is open.
  Json* Place(Json&& v) {
    if (open_.empty()) return &(root_ = std::move(v));
    Json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }
  bool Put(Json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Open(Json&& container) {
    // Checked before the container is stored; returning false makes the parser stop. The event
    // carries no text position, so TooDeepAt scans the text again to find the bracket.
    if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
      Fail(PlaceOf(text_, TooDeepAt(text_)) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  Json& root_;
  // The containers still open, outermost first. They point into the document and own nothing.
  std::vector<Json*> open_;
  Json* slot_ = nullptr;
};

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
  Json doc;
  Builder builder(text, doc);
  bool ok = false;
  try {
    // Strict mode refuses further text after the document; comments are skipped.
    ok = Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    // An exception caught here has no offset, so the message names the end of the text.
    builder.Fail(Describe(text, text.size(), e.what()));
  }
  if (ok && builder.error.empty()) {
    out = std::move(doc);
    return true;
  }
  error = builder.error.empty() ? PlaceOf(text, text.size()) + ": not valid JSON" : builder.error;
  return false;
}

bool JsonToInt(const Json& value, int& out) {
  // Unsigned is tested first because is_number_integer is true for unsigned values too. 2147483647
  // passes and 2147483648 is refused; 3.0 is stored as a float and is refused as well.
  if (value.is_number_unsigned()) {
    if (value.get<Json::number_unsigned_t>() > static_cast<Json::number_unsigned_t>(INT32_MAX)) return false;
  } else if (value.is_number_integer()) {
    auto n = value.get<Json::number_integer_t>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
  } else {
    return false;
  }
  out = value.get<int>();
  return true;
}

bool JsonToFloat(const Json& value, float& out) {
  if (!value.is_number()) return false;
  double d = value.get<double>();
  // Written as a negated <= so that NaN fails too. A value such as 1e39 is refused instead of
  // being cast out of range.
  if (!(std::fabs(d) <= FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

std::string Printable(std::string_view text, size_t max) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // unsigned char keeps bytes from 0x80 up positive, which the hex table index needs.
  for (unsigned char c : text) {
    // Checked before each byte, so text of exactly max characters gets no dots. An escape is never
    // split and may run up to three characters past max.
    if (out.size() >= max) {
      out += "...";
      break;
    }
    // A newline, for example, comes out as \x0a, which keeps the result on one line.
    if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
    else out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
  }
  return out;
}

std::string Excerpt(const Json& value) {
  // Dumps as ASCII and replaces invalid UTF-8, which would otherwise make dump throw.
  auto scalar = [](const Json& v) { return v.dump(-1, ' ', true, Json::error_handler_t::replace); };
  if (!value.is_structured()) return Printable(scalar(value), 64);
  // A list or record shows its first few entries, a nested one only as [...] or {...}.
  std::string text = value.is_array() ? "[" : "{";
  size_t shown = 0;
  // No new entry starts once the text has 48 characters. [1,[2,3],{}] gives "[1, [...], {}]".
  for (auto it = value.begin(); it != value.end() && text.size() < 48; ++it, ++shown) {
    if (shown) text += ", ";
    if (value.is_object()) text += scalar(Json(it.key())) + ": ";
    if (it->is_structured()) text += it->empty() ? (it->is_array() ? "[]" : "{}") : (it->is_array() ? "[...]" : "{...}");
    else text += scalar(*it);
  }
  if (shown < value.size()) text += ", ...";
  text += value.is_array() ? "]" : "}";
  // One long entry can still overshoot, so the whole text is cut again here, closing bracket
  // included.
  return Printable(text, 72);
}

}  // namespace engine
