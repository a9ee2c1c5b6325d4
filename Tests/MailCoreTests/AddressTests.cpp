#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "MailCore/Address.h"
#include "MailCore/Charset.h"
#include "Support/PeakHeap.h"

using namespace vb;

namespace {
struct Expected {
  std::optional<std::string> name;
  std::string address;
  std::optional<std::string> group;
};

std::string describe(const std::vector<MailAddress>& list) {
  std::string out;
  for (const auto& a : list)
    out += "(" + a.displayName.value_or("-") + ", «" + a.address + "», " + a.group.value_or("-") + ") ";
  return out;
}
}  // namespace

TEST(AddressParser, ReadsTheFormsMailUses) {
  struct Case { std::optional<std::string> value; std::vector<Expected> expected; };
  const std::nullopt_t none = std::nullopt;
  const Case cases[] = {
      {none, {}},
      {"   \t ", {}},
      {"Sales Desk <desk@site>", {{"Sales Desk", "desk@site", none}}},
      {"\"Desk, Sales\" <desk@site>, info@host", {{"Desk, Sales", "desk@site", none}, {none, "info@host", none}}},
      {"=?UTF-8?Q?B=C3=BCro?= <office@site>", {{"B\u00FCro", "office@site", none}}},
      // Items are split before their names are decoded: a comma an encoded word holds
      // is part of the name, and so are brackets and quotes.
      {"=?UTF-8?Q?Desk=2C_Sales?= <desk@site>", {{"Desk, Sales", "desk@site", none}}},
      {"=?UTF-8?Q?M=C3=BCller=2C_J=C3=BCrgen?= <j@example.de>, b@site",
       {{"M\u00FCller, J\u00FCrgen", "j@example.de", none}, {none, "b@site", none}}},
      {"=?UTF-8?Q?a=3Cb=3E=22?= <ab@site>", {{"a<b>\"", "ab@site", none}}},
      {"\"=?UTF-8?Q?Desk=2C_Sales?=\" <desk@site>", {{"Desk, Sales", "desk@site", none}}},
      // A name is decoded, then unquoted: blanks inside quotes stay, decoded quotes enclose it.
      {"\" Desk \" <desk@site>", {{" Desk ", "desk@site", none}}},
      {"=?UTF-8?Q?=22Desk=22?= <d@s>", {{"Desk", "d@s", none}}},
      {"=?UTF-8?Q?=22_Desk_=22?= <d@s>", {{" Desk ", "d@s", none}}},
      {"\"\" <d@s>", {{none, "d@s", none}}},
      {"desk@site (=?UTF-8?Q?B=C3=BCro=2C_Z=C3=BCrich?=)", {{"B\u00FCro, Z\u00FCrich", "desk@site", none}}},
      {"=?UTF-8?Q?T=C3=A9am?=: a@site;", {{none, "a@site", "T\u00E9am"}}},
      // A character split between two words of a sender name comes out whole.
      {"=?UTF-8?Q?J=C3?= =?UTF-8?B?vHJnZW4=?= <j@site>", {{"J\u00FCrgen", "j@site", none}}},
      // A whole «Name <address>» inside one encoded word is one address, read as Python's
      // email package reads it: the decoded text as a quoted local part, brackets kept.
      {"=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller_=3Cj=40example.de=3E?=",
       {{none, "\"J\u00FCrgen M\u00FCller <j@example.de>\"", none}}},
      {"=?UTF-8?B?SsO8cmdlbiBNw7xsbGVyIDxqQGV4YW1wbGUuZGU+?=, b@site",
       {{none, "\"J\u00FCrgen M\u00FCller <j@example.de>\"", none}, {none, "b@site", none}}},
      {"x =?UTF-8?Q?=3Cj=40example.de=3E?=", {{none, "\"x <j@example.de>\"", none}}},
      {"=?UTF-8?Q?a=22b_=3Cj=40e.de=3E?=", {{none, "\"a\\\"b <j@e.de>\"", none}}},
      // A quote that opens a quoted local part stays; stray quotes go.
      {"<\"John Smith\"@example.com>", {{none, "\"John Smith\"@example.com", none}}},
      {"John <\"j.\\\"s\\\"\"@example.com>", {{"John", "\"j.\\\"s\\\"\"@example.com", none}}},
      {"\"John Smith\"@example.com", {{none, "\"John Smith\"@example.com", none}}},
      {"<\"john@example.com\">", {{none, "john@example.com", none}}},
      {"<\"john\">", {{none, "john", none}}},
      {"desk@site (Sales Desk)", {{"Sales Desk", "desk@site", none}}},
      {"Team: a@site, B <b@site>; c@host",
       {{none, "a@site", "Team"}, {"B", "b@site", "Team"}, {none, "c@host", none}}},
      {"undisclosed-recipients:;", {}},
      {"<desk@site>", {{none, "desk@site", none}}},
      {"'desk@site'", {{none, "desk@site", none}}},
      {"Team: Desk <>;", {{none, "", "Team"}}},
      {"Desk <>", {}},
      {"\"\"", {{none, "", none}}},
      {"\"Desk (HR)\" <hr@site>", {{"Desk (HR)", "hr@site", none}}},
      {"Desk (the \"main\") <hr@site>", {{"Desk", "hr@site", none}}},
      {"<a,b@site>", {{none, "a,b@site", none}}},
      {"\"Say \\\"hi\\\"\" <hi@site>", {{"Say \"hi\"", "hi@site", none}}},
      {"\"Trailing\\\" <t@site>", {{"Trailing", "t@site", none}}},
      {"a@site, a@site,, ,b@site", {{none, "a@site", none}, {none, "a@site", none}, {none, "b@site", none}}},
      {"\"Team\" : x@site ;", {{none, "x@site", "\"Team\""}}},
      {"Desk <desk@site> trailing, <second@site>", {{"Desk", "desk@site", none}, {none, "second@site", none}}},
      {"nobody", {{none, "nobody", none}}},
      // A display name that decodes to CR LF keeps it: it is for display only.
      {"=?UTF-8?Q?A=0D=0AB?= <ab@site>", {{"A\r\nB", "ab@site", none}}},
  };
  for (const auto& c : cases) {
    const auto list = AddressParser::parseList(c.value ? std::optional<std::string_view>(*c.value) : std::nullopt);
    std::vector<MailAddress> expected;
    for (const auto& e : c.expected) {
      MailAddress a;
      a.displayName = e.name;
      a.address = e.address;
      a.group = e.group;
      expected.push_back(a);
    }
    EXPECT_EQ(list, expected) << c.value.value_or("(absent)") << " gave " << describe(list);
  }
}

TEST(MailAddress, DerivedFormsAndEquality) {
  EXPECT_EQ(MailAddress("Desk", "hr@site").formatted(), "Desk <hr@site>");
  EXPECT_EQ(MailAddress(std::nullopt, "hr@site").formatted(), "hr@site");
  EXPECT_EQ(MailAddress("", "hr@site").displayName, std::nullopt);
  EXPECT_EQ(MailAddress("\"Quoted\" Name", "q@site").formatted(), "\"Quoted\" Name <q@site>");
  EXPECT_EQ(MailAddress(std::nullopt, "HR@Site").domain(), "site");
  EXPECT_EQ(MailAddress(std::nullopt, "HR@Site").normalizedAddress(), "hr@site");
  EXPECT_EQ(MailAddress(std::nullopt, "\u00C4rger@B\u00DCRO").normalizedAddress(), "\u00E4rger@b\u00FCro");
  struct Case { const char* address; std::optional<std::string> domain; };
  const Case domains[] = {{"desk@SiteA", "sitea"}, {"a@b@c", "b"}, {"desk", std::nullopt},
                          {"desk@", std::nullopt}, {"@sitea", std::nullopt}, {"a@@b", "b"},
                          // A quoted local part keeps its "@" to itself.
                          {"\"John Smith\"@Example.com", "example.com"}, {"\"a@b\"@c", "c"},
                          {"\"J\u00FCrgen <j@example.de>\"", std::nullopt}};
  for (const auto& c : domains) EXPECT_EQ(MailAddress(std::nullopt, c.address).domain(), c.domain) << c.address;

  const MailAddress a("N", "x@site", "G"), b("N", "X@site", "G");
  EXPECT_NE(a, b);
  std::unordered_set<MailAddress> set{a, b, a};
  EXPECT_EQ(set.size(), 2u);
}

TEST(MailAddress, StoredFormRoundTripsAndRequiresAddress) {
  const MailAddress full("Desk", "desk@site", "Team");
  const nlohmann::json j = full;
  EXPECT_EQ(j.dump(), R"({"address":"desk@site","displayName":"Desk","group":"Team"})");
  EXPECT_EQ(j.get<MailAddress>(), full);

  const nlohmann::json bare = MailAddress(std::nullopt, "desk@site");
  EXPECT_EQ(bare.dump(), R"({"address":"desk@site"})");

  // Read as it stands: an empty name stays empty, null reads as absent.
  const auto read = nlohmann::json::parse(R"({"address":"a@b","displayName":"","group":null})").get<MailAddress>();
  EXPECT_EQ(read.displayName, std::optional<std::string>(""));
  EXPECT_EQ(read.group, std::nullopt);

  EXPECT_THROW(nlohmann::json::parse(R"({"displayName":"x"})").get<MailAddress>(), nlohmann::json::exception);
  EXPECT_THROW(nlohmann::json::parse(R"({"address":5})").get<MailAddress>(), nlohmann::json::exception);
}

// What a screen shows of a list: its first addresses, as parseList gives them, and how many
// it holds; a list of millions is counted without being kept.
TEST(AddressParser, TheHeadOfAListKeepsOnlyWhatIsShown) {
  for (const char* value : {"a@x.org", "Ann <a@x.org>, b@x.org, b@x.org", "team: c@x.org, d@x.org;, e@x.org",
                            "\"Doe, J\" <j@x.org>, =?utf-8?q?Z=C3=BC?= <z@x.org>, , k@x.org"}) {
    const std::vector<MailAddress> all = AddressParser::parseList(value);
    const AddressParser::Head head = AddressParser::parseHead(value, 2);
    EXPECT_EQ(head.total, all.size()) << value;
    EXPECT_EQ(head.first, std::vector<MailAddress>(all.begin(), all.begin() + std::min<std::ptrdiff_t>(2, all.size())))
        << value;
  }
  EXPECT_EQ(AddressParser::parseHead(std::nullopt, 4).total, 0u);
  EXPECT_EQ(AddressParser::parseHead(" ", 4).total, 0u);

  std::string many;
  for (int i = 0; i < 100'000; ++i) many += (i == 0 ? "u" : ", u") + std::to_string(i) + "@x.org";
  const AddressParser::Head head = AddressParser::parseHead(many, 4);
  EXPECT_EQ(head.total, 100'000u);
  ASSERT_EQ(head.first.size(), 4u);
  EXPECT_EQ(head.first[3].address, "u3@x.org");
  // The list itself would take some twenty times the text; what is counted is not kept.
  EXPECT_LE(vb::testing::peakMemoryOf([&] { AddressParser::parseHead(many, 4); }), 3 * many.size());
}

// A field's whole value, read where it stands in the message in pieces, gives the list the
// value gives read whole: quotes, comments, groups, encoded words and Windows-1252 bytes
// across the places the pieces are cut, with the folding taken away.
TEST(AddressParser, AValueReadInPiecesGivesTheListItGivesWhole) {
  const auto item = [](int i, bool windows1252) {
    const std::string n = std::to_string(i);
    switch (i % 6) {
      case 0: return "person" + n + "@example-company.com";
      case 1: return "\"Doe, John " + n + "\" <j" + n + "@x.org>";
      case 2: return "=?utf-8?Q?M=C3=BCller,_" + n + "?= <m" + n + "@x.org>";
      case 3: return "(a comment, " + n + ") c" + n + "@x.org";
      case 4: return "Team " + n + ": a" + n + "@x.org, \"b,\\\"" + n + "\" <b" + n + "@x.org>;";
      default: return std::string(windows1252 ? "Ren\xE9 " : "Ren\xC3\xA9 ") + n + " <r" + n + "@x.org>";
    }
  };
  for (const auto& [fold, windows1252] : {std::pair{std::string("\r\n "), false}, {std::string("\n\t"), true},
                                          {std::string(" "), false}}) {
    std::string folded, unfolded;
    for (int i = 0; i < 3'000; ++i) {
      folded += (i ? "," + fold : " ") + item(i, windows1252);
      unfolded += (i ? "," + fold.substr(fold.size() - 1) : " ") + item(i, windows1252);
    }
    WorkMeter unmetered("a list", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
    const AddressParser::Listed pieces = AddressParser::parseListedFolded(folded, unmetered, 0);
    const std::vector<MailAddress> whole = AddressParser::parseList(Charset::decode(unfolded));
    ASSERT_EQ(pieces.addresses.size(), whole.size());
    EXPECT_EQ(pieces.addresses, whole);
    EXPECT_EQ(pieces.unlisted, 0u);
    // Under a meter with a limit, the first ones are listed and every other one counted.
    WorkMeter meter("a list", folded.size());
    const AddressParser::Listed listed = AddressParser::parseListedFolded(folded, meter, 2'000);
    EXPECT_EQ(listed.addresses, std::vector<MailAddress>(whole.begin(), whole.begin() + 2'000));
    EXPECT_EQ(listed.unlisted, whole.size() - 2'000);
  }
}

TEST(AddressParser, HelpersKeepQuotesEscapesAndComments) {
  EXPECT_EQ(AddressParser::splitTopLevel("a, \"b,c\" <d>; e:f"),
            (std::vector<std::string>{"a", " \"b,c\" <d>", ";", " e:", "f"}));
  EXPECT_EQ(AddressParser::splitTopLevel(""), (std::vector<std::string>{""}));
  EXPECT_EQ(AddressParser::splitTopLevel("(x, y) a\\,b"), (std::vector<std::string>{"(x, y) a\\,b"}));
  EXPECT_EQ(AddressParser::stripComments("a (b (c) d) e) \"(q)\" \\(x"), "a  e \"(q)\" \\(x");
  EXPECT_EQ(AddressParser::unquote("  \"a\\\\b\"  "), "a\\b");
  EXPECT_EQ(AddressParser::unquote("\""), "\"");
  EXPECT_EQ(AddressParser::unquote(" plain "), "plain");
}
