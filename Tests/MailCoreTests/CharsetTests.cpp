#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MailCore/Charset.h"
#include "Foundation/Unicode.h"

using namespace vb;

namespace {
struct Case {
  std::optional<std::string_view> label;
  std::string bytes;
  std::string expected;
};
}  // namespace

TEST(Charset, DecodesThroughTableRegistryAndFallbacks) {
  const Case cases[] = {
      // No label: UTF-8, else Windows-1252.
      {std::nullopt, "Gr\xC3\xBC\xC3\x9F" "e", "Grüße"},
      {std::nullopt, "f\xE4r", "fär"},
      // Labels are lower-cased and trimmed, nothing else.
      {"UTF-8", "\xC3\xA4", "ä"},
      {"utf8", "\xC3\xA4", "ä"},
      {"  utf-8 \r\n", "\xC3\xA4", "ä"},
      {"latin1", "\xE4", "ä"},
      {"ISO-8859-1", "\x80", "\u0080"},  // ISO 8859-1 proper, not Windows-1252
      {"us-ascii", "abc", "abc"},
      {"us-ascii", "\xE4", "ä"},  // mislabelled: strict ASCII fails, the chain reads it
      {"utf-7", "+AOQ-", "+AOQ-"},
      {"koi8-r", "\xD0\xD2\xC9\xD7\xC5\xD4", "привет"},
      {"shift_jis", "\x93\xFA\x96\x7B", "日本"},
      {"euc-jp", "\xC6\xFC\xCB\xDC", "日本"},
      {"iso-2022-jp", "\x1B$B\x46\x7C\x4B\x5C\x1B(B", "日本"},
      {"macintosh", "\x8A", "ä"},
      {"windows-1251", "\xEF\xF0\xE8", "при"},
      {"utf-16le", std::string("a\0\xE4\0", 4), "aä"},
      {"utf-16be", std::string("\0a\0\xE4", 4), "aä"},
      {"utf-16", std::string("\xFF\xFE" "a\0", 4), "a"},
      // A lone byte-order mark is an empty result from non-empty bytes: a failure.
      {"utf-16", "\xFF\xFE", "ÿþ"},
      // Outside the table: ICU's registry, and glibc iconv for what ICU lacks.
      {"iso-8859-15", "\xA4", "€"},
      {"cp1361", "\x88\x61", "가"},
      // GB 2312 labels get GBK and GB 18030 as second and third tries.
      {"gb2312", "\xC4\xE3\xBA\xC3", "你好"},
      {"gb2312", "\xB0\x40", "癅"},  // GBK only
      // A lead byte GB 2312 lacks: its converter hands back U+0081 and "@" for it.
      {"gb2312", "\x81\x40", "丂"},
      {"big5", "\x87\x40", "䏰"},  // Hong Kong only; plain Big5 gives a private-use character
      // Quoted labels are not cleaned up here; the chain still reads the bytes.
      {"\"utf-8\"", "\xC3\xA4", "ä"},
      {"\"utf-8\"", "\xE4", "ä"},
      {"x-no-such-charset", "\xE4\xFC", "äü"},
      // A label must never make iconv lenient.
      {"utf-8//IGNORE", "a\xE4", "aä"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Charset::decode(c.bytes, c.label), c.expected) << (c.label ? *c.label : "(no label)");
}

TEST(Charset, EmptyBytesGiveEmptyTextForEveryLabel) {
  for (std::optional<std::string_view> label :
       {std::optional<std::string_view>{}, std::optional<std::string_view>{"utf-8"}, std::optional<std::string_view>{"utf-16"},
        std::optional<std::string_view>{"iso-2022-jp"}, std::optional<std::string_view>{"nonsense"},
        std::optional<std::string_view>{"cp1361"}})
    EXPECT_EQ(Charset::decode("", label), "");
}

TEST(Charset, Windows1252UndefinedBytesKeepTheirCodePoints) {
  // The five undefined bytes map to the code points of the same value, so the rest of
  // the text keeps its Windows-1252 reading (the euro sign stays a euro sign).
  EXPECT_EQ(Charset::decode("\x80\x81\x8D\x8F\x90\x9D\x9F", std::string_view("windows-1252")),
            "€\u0081\u008D\u008F\u0090\u009D\u0178");
  EXPECT_EQ(Charset::decode("\x80 \x81"), "€ \u0081");  // the unlabelled chain, too
  EXPECT_EQ(Charset::encoding("ibm-5348")->backend, Charset::Encoding::Backend::windows1252);  // ICU's names, too
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(unicode::decodeUTF8(Charset::decodeWindows1252(all)).size(), all.size());  // one character per byte
}

TEST(Charset, EncodingLookup) {
  EXPECT_EQ(Charset::encoding(" UTF8 ")->backend, Charset::Encoding::Backend::utf8);
  EXPECT_EQ(Charset::encoding("utf-7")->backend, Charset::Encoding::Backend::utf8);
  EXPECT_EQ(Charset::encoding("CP1252")->backend, Charset::Encoding::Backend::windows1252);
  EXPECT_EQ(Charset::encoding("koi8-r")->backend, Charset::Encoding::Backend::icu);
  EXPECT_EQ(Charset::encoding("cp1361")->backend, Charset::Encoding::Backend::iconv);
  EXPECT_FALSE(Charset::encoding("x-no-such-charset"));
  EXPECT_FALSE(Charset::encoding("\"utf-8\""));
  EXPECT_FALSE(Charset::encoding("utf-8//TRANSLIT"));
  EXPECT_EQ(Charset::normalizedLabel("  ISO-8859-1\r\n"), "iso-8859-1");
  // Strict readings fail instead of repairing.
  EXPECT_FALSE(Charset::decodeStrictly("a\xFF", *Charset::encoding("utf-8")));
  EXPECT_FALSE(Charset::decodeStrictly("\x93", *Charset::encoding("shift_jis")));
  EXPECT_FALSE(Charset::decodeStrictly(std::string("\x00\xD8", 2), *Charset::encoding("utf-16le")));
}

// A long text converted in slices, with a look at the cancellation between them, reads as
// the text read whole: characters cut by a slice's end, a stateful charset, and a byte not
// valid in the label's charset far into the text (which sends the whole text to the next
// reading). Cancelled, the conversion throws instead of giving a part of the text.
TEST(Charset, ALongTextReadInSlicesReadsAsTheWholeAndStopsWhenCancelled) {
  const std::size_t slice = std::size_t{1} << 20;
  const auto around = [&](std::string middle, std::size_t at) {
    std::string text(at, 'a');
    text += middle;
    text.append(slice + 5, 'b');
    return text;
  };
  std::string japanese;
  while (japanese.size() < 2 * slice) japanese += "\x1B$B$3$s$K$A$O\x1B(B text ";
  const Case cases[] = {
      {"utf-8", around("\xC3\xA4", slice - 1), ""},
      {"utf-8", around("\xE2\x82\xAC", slice - 2), ""},
      {"utf-8", around("\xF0\x9F\x98\x80", slice - 1), ""},
      {"utf-8", around("\xFF", slice + 10), ""},
      {std::nullopt, around("\xF0\x9F\x98\x80", slice - 3), ""},
      {std::nullopt, around("\x80\x81", slice - 1), ""},
      {"windows-1252", around("\x80\x81\x9D", slice - 1), ""},
      {"iso-8859-2", around("\xB1\xE6", slice - 1), ""},
      {"iso-2022-jp", japanese, ""},
  };
  CancellationToken live;
  CancellationToken cancelled;
  cancelled.cancel();
  for (const Case& c : cases) {
    WorkMeter running("text", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
    running.stopWhen(live);
    const std::string whole = Charset::decode(c.bytes, c.label);
    EXPECT_EQ(Charset::decode(c.bytes, c.label, running), whole) << c.label.value_or("none");
    WorkMeter stopped("text", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
    stopped.stopWhen(cancelled);
    EXPECT_THROW(Charset::decode(c.bytes, c.label, stopped), OperationCancelled) << c.label.value_or("none");
  }
}
