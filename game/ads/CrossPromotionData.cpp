/*
 * Parses JSON text into the interstitial and banner game lists, all or nothing. The text becomes a
 * tree first, then the helpers pick out the members they know: an absent one is optional, a wrong
 * type is an error, and unknown ones are ignored. Failures are thrown, by the helpers or by the
 * JSON library, and a single catch turns them into false and a message.
 */
#include "game/ads/CrossPromotionData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace icestand {

namespace {

using Json = nlohmann::json;
constexpr int kMaxDepth = 32;  // the schema needs 4; deeper text is refused before it is built

// Derives from runtime_error so that the one catch covers schema errors together with the
// library's own.
struct SchemaError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The member `name` of `object`, or null when it is absent (a JSON null counts as absent).
const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  // The pointer leads into the parsed tree, so it is valid only while the root lives.
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

const Json* Typed(const Json& object, const char* name, Json::value_t type, const std::string& path,
                  const char* expected) {
  const Json* value = Member(object, name);
  if (!value) return nullptr;
  // The parser stores 5 as unsigned and -5 as signed, so a request for an integer takes both; 5.0
  // is a float and is refused.
  bool ok = value->type() == type ||
            (type == Json::value_t::number_integer && value->type() == Json::value_t::number_unsigned);
  if (!ok) throw SchemaError(path + name + ": expected " + expected);
  return value;
}

void ReadString(const Json& object, const char* name, std::string& out, const std::string& path) {
  if (const Json* v = Typed(object, name, Json::value_t::string, path, "a text")) out = v->get<std::string>();
}

template <class Entry>
void ReadEntries(const Json& list, std::vector<Entry>& out, const std::string& path) {
  for (size_t i = 0; i < list.size(); ++i) {
    // Names the spot for error messages: a number as the third interstitial's storeID is reported
    // as "interstitialGamesList.interstitialDataList[2].storeID: expected a text".
    std::string at = path + "[" + std::to_string(i) + "].";
    if (!list[i].is_object()) throw SchemaError(path + "[" + std::to_string(i) + "]: expected an object");
    // Absent members keep the entry's defaults, so even an empty object adds an entry.
    Entry entry;
    ReadString(list[i], "storeID", entry.storeID, at);
    ReadString(list[i], "portraitImagePath", entry.portraitImagePath, at);
    ReadString(list[i], "landscapeImagePath", entry.landscapeImagePath, at);
    out.push_back(std::move(entry));
  }
}

}  // namespace

bool ParseCrossPromotionData(const std::string& text, CrossPromotionData& data, std::string& error) {
  try {
    Json root = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) throw SchemaError("nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return true;
    });
    if (!root.is_object()) throw SchemaError("expected an object at the top");
    CrossPromotionData read;
    if (const Json* games = Typed(root, "interstitialGamesList", Json::value_t::object, "", "an object"))
      if (const Json* list = Typed(*games, "interstitialDataList", Json::value_t::array, "interstitialGamesList.",
                                   "a list"))
        ReadEntries(*list, read.interstitialGamesList.interstitialDataList, "interstitialGamesList.interstitialDataList");
    if (const Json* games = Typed(root, "bannerGamesList", Json::value_t::object, "", "an object")) {
      if (const Json* t = Typed(*games, "bannerRefreshTime", Json::value_t::number_integer, "bannerGamesList.",
                                "a whole number")) {
        // Unsigned values are compared as unsigned, because one of 2^63 or more would turn
        // negative as int64_t and slip under the upper limit. With a 32-bit int, 2147483647 passes
        // and 2147483648 is refused.
        if (t->is_number_unsigned() ? t->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                    : t->get<int64_t>() < std::numeric_limits<int>::min() ||
                                          t->get<int64_t>() > std::numeric_limits<int>::max())
          throw SchemaError("bannerGamesList.bannerRefreshTime: out of range");
        read.bannerGamesList.bannerRefreshTime = static_cast<int>(t->get<int64_t>());
      }
      if (const Json* list = Typed(*games, "bannerDataList", Json::value_t::array, "bannerGamesList.", "a list"))
        ReadEntries(*list, read.bannerGamesList.bannerDataList, "bannerGamesList.bannerDataList");
    }
    // Reached only when everything has been read, so a failure leaves the caller's data untouched.
    data = std::move(read);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace icestand
