#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The deepest nesting of arrays and objects accepted in any JSON we read (our scenes reach 15).
constexpr int kMaxJsonDepth = 64;

// Parses JSON (comments allowed) without throwing: no exception escapes, no nesting deeper than
// kMaxJsonDepth is built. On failure `error` is "line L, column C: what".
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

// A JSON number as an int or a float, false when it is not one or lies outside the type's range.
bool JsonToInt(const nlohmann::json& value, int& out);
bool JsonToFloat(const nlohmann::json& value, float& out);

// Text for an error line: bytes outside printable ASCII escaped as \xNN, cut to about `max`
// characters with "..." where it was cut.
std::string Printable(std::string_view text, size_t max = 48);

// A value as an error line quotes it: its JSON, short and printable.
std::string Excerpt(const nlohmann::json& value);

}  // namespace engine
