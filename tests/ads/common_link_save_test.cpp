// The CommonLink.save byte format and the data file's converter.
#include <gtest/gtest.h>

#include "game/ads/CommonLinkSave.h"
#include "game/ads/CrossPromotionData.h"

using namespace icestand;

namespace {

// Takes ints so that values such as 0xFF need no cast at the call, and appends them one by one so
// that zero bytes stay in the string; a plain literal would end at the first zero.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Header record, string record up to its id: the same 22 bytes before every text.
const std::string kLead = Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0});

// Each length is written seven bits to a byte, lowest bits first, with the top bit set while more
// bytes follow. 300 is 2 * 128 + 44, so it becomes 44 | 0x80 = 0xAC and then 0x02. The cases sit
// on the edges: 127 is the last length that fits one byte, 128 the first that needs two, and 16384
// = 128 * 128 the first that needs three.
TEST(CommonLinkSave, HandMadeFilesRoundTripWithOneTwoAndThreeByteLengths) {
  struct Case {
    std::string text;
    std::string length;  // the expected length bytes
  } cases[] = {
      {"", Bytes({0x00})},
      {"{}", Bytes({0x02})},
      {std::string(127, 'a'), Bytes({0x7F})},
      {std::string(128, 'b'), Bytes({0x80, 0x01})},
      {std::string(300, 'c'), Bytes({0xAC, 0x02})},
      {std::string(16384, 'd'), Bytes({0x80, 0x80, 0x01})},
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x8D\xA6", Bytes({0x0A})},  // bytes, not characters
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    // The file is put together by hand rather than by Encode, so a mistake that Encode and Decode
    // shared would still show.
    std::string file = kLead + c.length + c.text + Bytes({11});
    EXPECT_EQ(CommonLinkSave::Encode(c.text), file);
    std::string text, error;
    ASSERT_TRUE(CommonLinkSave::Decode(file, text, error)) << error;
    EXPECT_EQ(text, c.text);
  }
}

TEST(CommonLinkSave, AnythingElseIsAReadFailure) {
  // 26 bytes in all: the lead at 0 to 21, the length at 22, the text at 23 and 24, the end record
  // at 25. The offsets given to the helper below rely on this layout.
  const std::string good = kLead + Bytes({0x02}) + "{}" + Bytes({11});
  auto with = [&](size_t at, int byte) {
    std::string s = good;
    s[at] = static_cast<char>(byte);
    return s;
  };
  // A few lengths worked out: 0x82 0x00 is 2 spread over two bytes, four 0xFF and 0x0F make 32 set
  // bits, and 0x81 0x80 0x40 is 1 + 64 * 16384 = 1048577, one byte over 1 MiB. That row does carry
  // all its text, so the cap alone refuses it.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header cut short", good.substr(0, 10)},
      {"header record type", with(0, 1)},
      {"root id", with(1, 2)},
      {"header id", with(5, 0)},
      {"major version", with(9, 2)},
      {"minor version", with(13, 1)},
      {"string record type", with(17, 5)},
      {"object id", with(18, 2)},
      {"length past the end", with(22, 0x05)},
      {"length without its last byte", kLead + Bytes({0x80})},
      {"length of six bytes", kLead + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
      {"length in more bytes than it needs", kLead + Bytes({0x82, 0x00}) + "{}" + Bytes({11})},
      {"length over 31 bits", kLead + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
      {"length over the cap", kLead + Bytes({0x81, 0x80, 0x40}) + std::string(1048577, 'x') + Bytes({11})},
      {"no end record", good.substr(0, good.size() - 1)},
      {"wrong end record", with(good.size() - 1, 12)},
      {"bytes after the end", good + Bytes({11})},
      {"broken UTF-8", kLead + Bytes({0x02, 0xC3, 0x28, 11})},
      {"overlong UTF-8", kLead + Bytes({0x02, 0xC0, 0xAF, 11})},
      {"UTF-16 surrogate", kLead + Bytes({0x03, 0xED, 0xA0, 0x80, 11})},
      {"UTF-8 cut at the end", kLead + Bytes({0x01, 0xE2, 11})},
  };
  for (auto& c : cases) {
    // A marker put in beforehand shows that a failed Decode leaves the caller's text as it was
    // instead of clearing it or filling it halfway.
    std::string text = "kept", error;
    EXPECT_FALSE(CommonLinkSave::Decode(c.bytes, text, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(text, "kept") << c.what;
  }
}

TEST(CrossPromotionDataFile, MembersByExactNameUnknownOnesIgnoredOmittedOnesDefaulted) {
  CrossPromotionData data;
  std::string error;
  ASSERT_TRUE(ParseCrossPromotionData(R"({
      "version": 3, "InterstitialGamesList": {"ignored": true},
      "interstitialGamesList": {"interstitialDataList": [
        {"storeID": "com.maker.one", "portraitImagePath": "http://h/p1.png", "landscapeImagePath": "http://h/l1.png",
         "title": "extra"},
        {"storeID": "com.maker.two"},
        {}
      ]},
      "bannerGamesList": {"bannerDataList": [{"landscapeImagePath": "http://h/b.png", "storeid": "wrong case"}]}
    })", data, error)) << error;
  auto& inter = data.interstitialGamesList.interstitialDataList;
  ASSERT_EQ(inter.size(), 3u);
  EXPECT_EQ(inter[0].storeID, "com.maker.one");
  EXPECT_EQ(inter[0].portraitImagePath, "http://h/p1.png");
  EXPECT_EQ(inter[0].landscapeImagePath, "http://h/l1.png");
  EXPECT_EQ(inter[1].storeID, "com.maker.two");
  EXPECT_EQ(inter[1].portraitImagePath, "");
  // An empty object still makes an entry, so the list keeps its positions and the missing members
  // are empty texts.
  EXPECT_EQ(inter[2].storeID, "");
  EXPECT_EQ(data.bannerGamesList.bannerRefreshTime, 10);
  ASSERT_EQ(data.bannerGamesList.bannerDataList.size(), 1u);
  EXPECT_EQ(data.bannerGamesList.bannerDataList[0].storeID, "");
  EXPECT_EQ(data.bannerGamesList.bannerDataList[0].landscapeImagePath, "http://h/b.png");

  CrossPromotionData empty;
  // A written 0 must survive and not be taken for a missing value, since zero stops the banner's
  // rotation. A null list counts as omitted, not as a wrong type.
  ASSERT_TRUE(ParseCrossPromotionData(R"({"bannerGamesList": {"bannerRefreshTime": 0}, "interstitialGamesList": null})",
                                      empty, error));
  EXPECT_TRUE(empty.interstitialGamesList.interstitialDataList.empty());
  EXPECT_EQ(empty.bannerGamesList.bannerRefreshTime, 0);
}

TEST(CrossPromotionDataFile, TextThatDoesNotFitTheSchemaIsRefusedWithItsPlace) {
  struct Case {
    const char* text;
    const char* error;  // a part of the message
  } cases[] = {
      {"", "parse error"},
      {"[1, 2]", "expected an object at the top"},
      {R"({"interstitialGamesList": []})", "interstitialGamesList: expected an object"},
      {R"({"interstitialGamesList": {"interstitialDataList": {}}})", "interstitialGamesList.interstitialDataList: expected a list"},
      {R"({"interstitialGamesList": {"interstitialDataList": [{"storeID": 7}]}})",
       "interstitialGamesList.interstitialDataList[0].storeID: expected a text"},
      {R"({"bannerGamesList": {"bannerDataList": ["x"]}})", "bannerGamesList.bannerDataList[0]: expected an object"},
      {R"({"bannerGamesList": {"bannerRefreshTime": "10"}})", "bannerGamesList.bannerRefreshTime: expected a whole number"},
      {R"({"bannerGamesList": {"bannerRefreshTime": 2.5}})", "bannerGamesList.bannerRefreshTime: expected a whole number"},
      {R"({"bannerGamesList": {"bannerRefreshTime": 99999999999}})", "out of range"},
      {R"({"a": "\ud800"})", "parse error"},
  };
  for (auto& c : cases) {
    CrossPromotionData data;
    std::string error;
    EXPECT_FALSE(ParseCrossPromotionData(c.text, data, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  // The brackets are balanced, so the nesting itself is what gets refused. The depth limit must
  // answer with its own message, ahead of the check for an object at the top, which this text
  // would fail too.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  CrossPromotionData data;
  std::string error;
  EXPECT_FALSE(ParseCrossPromotionData(deep, data, error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

}  // namespace
