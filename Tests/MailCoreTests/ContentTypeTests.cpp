/*
 * Checks how a header value is split into a lower-cased main value and a map of named parameters.
 * The first test sends whole values through ParameterizedHeader::parse and compares both results,
 * including those rebuilt from numbered pieces or percent and encoded-word forms. The second reads
 * the accessors on parsed and directly constructed headers. The third calls the splitting,
 * unquoting and decoding helpers on their own, which pins edge cases that a whole value would
 * hide.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MailCore/ContentType.h"

using namespace vb;

namespace {
struct Case {
  std::string input;
  std::string value;
  std::map<std::string, std::string> parameters;
};
}  // namespace

TEST(ContentType, ParsesValuesAndParameters) {
  // Piece numbers only set the order: a*01, a*+2 and a*-1 read as 1, 2 and -1, so "b", "c" and "z"
  // join as "zbc", with no piece 0 needed. With a repeated plain name the later value stays, as
  // format=fixed shows.
  const Case cases[] = {
      {"Text/Plain; Charset=\"UTF-8\"", "text/plain", {{"charset", "UTF-8"}}},
      {"multipart/mixed; boundary=\"a;b\"", "multipart/mixed", {{"boundary", "a;b"}}},
      {"attachment; filename=\"a\\\"b.txt\"", "attachment", {{"filename", "a\"b.txt"}}},
      {"attachment; filename*=UTF-8''%C3%A4.txt", "attachment", {{"filename", "ä.txt"}}},
      {"attachment; filename*=%E4.txt", "attachment", {{"filename", "ä.txt"}}},
      {"attachment; filename*=iso-8859-1'de'%E4%20x.txt", "attachment", {{"filename", "ä x.txt"}}},
      {"attachment; filename*=UTF-8''it's.txt", "attachment", {{"filename", "it's.txt"}}},
      {"attachment; filename*0=\"long\"; filename*1=\"name.txt\"", "attachment", {{"filename", "longname.txt"}}},
      {"attachment; filename*1=\"name.txt\"; filename*0=\"long\"", "attachment", {{"filename", "longname.txt"}}},
      {"attachment; filename*0*=UTF-8''%C3%A4; filename*1*=%C3%B6; filename*2=%20.txt", "attachment",
       {{"filename", "äö%20.txt"}}},  // a plain later piece is taken as it stands
      {"attachment; filename=\"=?UTF-8?B?w6QudHh0?=\"", "attachment", {{"filename", "ä.txt"}}},
      // Continuations are joined before they are read, in the charset piece 0 names.
      {"attachment; filename*0*=utf-8''Gr%C3; filename*1*=%BC%C3%9Fe.pdf", "attachment", {{"filename", "Grüße.pdf"}}},
      {"attachment; filename*0*=koi8-r''%F0%D2; filename*1*=%C9%D7%C5%D4.txt", "attachment",
       {{"filename", "Привет.txt"}}},
      {"attachment; filename=\"=?utf-8?q?Gr=C3?= =?utf-8?q?=BC=C3=9Fe.pdf?=\"", "attachment", {{"filename", "Grüße.pdf"}}},
      {"attachment; filename=\"x.txt\"; filename*0=\"y\"; filename*1=\".txt\"", "attachment",
       {{"filename", "y.txt"}}},
      {"text/plain; format=flowed; format=fixed", "text/plain", {{"format", "fixed"}}},
      {"text/plain; junk; charset=us-ascii", "text/plain", {{"charset", "us-ascii"}}},
      {"; charset=utf-8", "charset=utf-8", {}},
      {"text/plain; x*y=1", "text/plain", {{"x*y", "1"}}},           // not a piece number
      {"text/plain; a*01=b; a*+2=c; a*-1=z", "text/plain", {{"a", "zbc"}}},
      {"text/plain; name=\"unclosed; x=y", "text/plain", {{"name", "\"unclosed; x=y"}}},
      {" TEXT/HTML ;; ; charset = \"x\" ", "text/html", {{"charset", "x"}}},
      {"text/plain; q=\"ends\\\"", "text/plain", {{"q", "ends"}}},  // backslash before the closing quote dropped
  };
  for (const Case& c : cases) {
    auto parsed = ParameterizedHeader::parse(c.input);
    // Stops the whole test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(parsed) << c.input;
    EXPECT_EQ(parsed->value, c.value) << c.input;
    // Compares the complete map, so a leftover key such as "filename*0" fails as well as a wrong
    // value.
    EXPECT_EQ(parsed->parameters, c.parameters) << c.input;
  }
  // Blank items are dropped before the value is taken, so input made only of blanks and semicolons
  // has no value and gives nullopt.
  for (std::optional<std::string_view> absent :
       {std::optional<std::string_view>{}, std::optional<std::string_view>{"   "}, std::optional<std::string_view>{";"},
        std::optional<std::string_view>{" ; ;\r\n"}})
    EXPECT_FALSE(ParameterizedHeader::parse(absent));
}

TEST(ContentType, Accessors) {
  auto type = *ParameterizedHeader::parse("Text/Plain; Charset=\"UTF-8\"");
  EXPECT_EQ(type.mediaType(), "text");
  EXPECT_EQ(type.subtype(), "plain");
  // Names are stored in lower case, so the lookup has to ignore the case of the key it is given.
  EXPECT_EQ(type["CHARSET"], "UTF-8");
  EXPECT_EQ(type.charset(), "UTF-8");
  EXPECT_EQ(type.boundary(), std::nullopt);

  const ParameterizedHeader bare("text", {});
  EXPECT_EQ(bare.mediaType(), "text");
  // A missing subtype is an empty string, while a missing parameter is nullopt.
  EXPECT_EQ(bare.subtype(), "");
  // Empty parts between slashes are skipped, leaving "x" and "y".
  EXPECT_EQ(ParameterizedHeader("/x//y", {}).mediaType(), "x");
  EXPECT_EQ(ParameterizedHeader("/x//y", {}).subtype(), "y");

  auto both = *ParameterizedHeader::parse("attachment; name=n.txt; filename=f.txt");
  // The filename parameter wins even though name comes first; name is the fallback.
  EXPECT_EQ(both.name(), "f.txt");
  EXPECT_EQ(ParameterizedHeader::parse("image/png; name=n.png")->name(), "n.png");
}

TEST(ContentType, Helpers) {
  // A semicolon is protected by quotes but not by a backslash outside them, so "d\;e" splits in
  // two. Quotes stay on the item for unquote to remove.
  EXPECT_EQ(ParameterizedHeader::splitSemicolons("a;\"b;c\";d\\;e; ;"),
            (std::vector<std::string>{"a", "\"b;c\"", "d\\", "e"}));
  EXPECT_EQ(ParameterizedHeader::unquote("\"a\\\\b\""), "a\\b");
  EXPECT_EQ(ParameterizedHeader::unquote("\"\""), "");
  // A lone quote cannot both open and close, so it stays.
  EXPECT_EQ(ParameterizedHeader::unquote("\""), "\"");
  EXPECT_EQ(ParameterizedHeader::unquote("x\"y\""), "x\"y\"");
  // An empty charset before the first apostrophe reads as nullopt, the language is discarded, and
  // false leaves "%41" undecoded.
  auto [charset, text] = ParameterizedHeader::decodeExtended("'en'%41", false);
  EXPECT_EQ(charset, std::nullopt);
  EXPECT_EQ(text, "%41");
  // "%41" becomes "A", but "%4" lacks its second digit and is kept as text.
  EXPECT_EQ(ParameterizedHeader::decodeExtended("%41%4", true).second, "A%4");
  EXPECT_EQ(ParameterizedHeader::decodeExtended("us-ascii'en'%41", false).first, "us-ascii");
}
