// Message HTML prepared for paper: hostile messages keep no reference that would load
// from elsewhere (read back with the mail model's own tag reader, which shares no code
// with the rewriting), inline pictures become data: URLs within the budget, and large
// pictures are scaled by libvips.
#include <gtest/gtest.h>
#include <vips/vips.h>

#include "ArchiveStore/Export/MessageReport.h"
#include "Foundation/Base64.h"
#include "MailCore/ParsedMessage.h"
#include "MailCore/RemoteContent.h"
#include "Support/PeakHeap.h"

namespace vb {
namespace {

// Every reference left in the HTML that would load something: attribute values (links of
// a elements load nothing and are left out) and the text of style elements.
std::vector<std::string> remainingReferences(const std::string& html) {
  std::vector<std::string> references;
  for (const RemoteContentScanner::Tag& tag : RemoteContentScanner::tags(html))
    for (const auto& [name, value] : tag.attributes)
      if (!(tag.name == "a" && name == "href") && !value.empty())
        references.push_back(tag.name + " " + name + "=" + RemoteContentScanner::decodingCharacterReferences(value));
  return references;
}

bool isRemote(const std::string& reference) {
  std::string text;
  for (char c : reference)
    if (static_cast<unsigned char>(c) > 0x20) text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at = text.find("url("); at != std::string::npos; at = text.find("url(", at + 1)) {
    const std::string argument = text.substr(at + 4, 5);
    if (!argument.starts_with(")") && !argument.starts_with("data:") && !argument.starts_with("cid:") &&
        !argument.starts_with("#") && !argument.starts_with("\"data") && !argument.starts_with("'data"))
      return true;
  }
  for (const char* marker : {"http:", "https:", "ftp:", "ftps:", "file:", "=//", "(//", "'//", "\"//", "/\\", "\\/", "\\\\", "@import",
                             "image-set("})
    if (text.find(marker) != std::string::npos) return true;
  return false;
}

TEST(PrintHTML, HostileMessagesKeepNoRemoteReference) {
  const std::vector<std::string> bodies{
      R"~(<img src="https://t.example/p.gif" width="1" height="1">)~",
      R"~(<img alt="x"src="https://t.example/p.gif">)~",
      R"~(<img/src="https://t.example/p.gif">)~",
      R"~(<img src="&#104;ttps://t.example/p.gif"><img src="https&colon;//t.example/q.gif">)~",
      R"~(<img src="cid:logo" srcset="//t.example/a.png 2x">)~",
      R"~(<img src="data:image/png;base64,AA" srcset="data:image/png;base64,AA 1x, https://t.example/2x.png 2x">)~",
      R"~(<picture><source srcset="https://t.example/s.webp"><img src="cid:x"></picture>)~",
      R"~(<base href="https://t.example/"><img src="a.png">)~",
      R"~(<meta http-equiv="refresh" content="0; url=https://t.example/">)~",
      R"~(<META HTTP-EQUIV=Link CONTENT="<https://t.example/s.css>; rel=stylesheet">)~",
      R"~(<style>@import url("https://t.example/a.css"); @import 'https://t.example/b.css'; p{color:red}</style>)~",
      R"~(<style>@IMPORT "//t.example/c.css" ; p { background: \75 rl(https://t.example/x.png) }</style>)~",
      R"~(<style>@font-face{font-family:x;src:url(//t.example/f.woff)} b{background:url(\68ttps://t.example/y)}</style>)~",
      R"~(<div style="background:url(&#104;ttps://t.example/x.png)">text</div>)~",
      R"~(<div style="background-image:image-set('https://t.example/x.png' 1x)">text</div>)~",
      R"~(<div style="background:url(/\\t.example/x.png)">text</div>)~",
      R"~(<svg><image href="https://t.example/x.svg"/><use xlink:href="https://t.example/s.svg#a"/></svg>)~",
      R"~(<svg><image><set attributeName="href" to="https://t.example/a.png"/></image></svg>)~",
      R"~(<link rel=stylesheet href="//t.example/s.css"><link rel=preload href=https://t.example/f>)~",
      R"~(<video poster="ftp://t.example/p.png" src="https://t.example/v.mp4"></video><audio src=//t.example/a>)~",
      R"~(<table background="file:///etc/passwd"><tr><td background=https://t.example/b.png>x</td></tr></table>)~",
      R"~(<input type=image src="https://t.example/i.png"><object data="https://t.example/o"></object>)~",
      R"~(<iframe src="https://t.example/"></iframe><embed src="https://t.example/e"><frame src=//t.example>)~",
      R"~(<scr<script>ipt src="https://t.example/s.js"></script><body background="https://t.example/b.png">)~",
      R"~(<img src="https://t.example/a b.png"><img src='https://t.example/q.png'>)~",
      R"~(<a href="https://bank.example/login" ping="https://t.example/ping">the bank</a>)~",
      // Where a tag starts and ends is read as a browser reads it.
      R"~(<!--><img alt="x"src="https://t.example/a">--><!---><img alt="x"src="https://t.example/b">)~",
      R"~(<!-- x --!><img alt="x"src="https://t.example/c">-->)~",
      R"~(<textarea><style></textarea><img alt="x"src="https://t.example/d"></style>)~",
      R"~(<svg><style><img alt="x"src="https://t.example/e"></style></svg>)~",
      R"~(<style>x{content:"<b a='"}</style><img alt="x"src="https://t.example/f">'</style>)~",
      R"~(<title><style></title><img alt="x"src="https://t.example/g">)~",
  };
  for (const std::string& body : bodies) {
    const std::string cleaned = MessageReport::withoutRemoteReferences(body);
    const std::vector<std::string> references = remainingReferences(cleaned);
    std::string listed;
    for (const std::string& reference : references) listed += "\n  " + reference;
    for (const std::string& reference : references)
      EXPECT_FALSE(isRemote(reference)) << body << "\nbecame " << cleaned << "\nreferences:" << listed;
  }
}

TEST(PrintHTML, KeepsWhatLoadsNothingAndEmptiesWhatPatternsMiss) {
  const std::vector<std::pair<std::string, std::string>> cases{
      // Links, the message's own pictures, inline data and relative addresses stay.
      {R"~(<a href="https://bank.example/">bank</a><img src="cid:logo"><div style="color:red;background:url(cid:bg)">x</div>)~",
       R"~(<a href="https://bank.example/">bank</a><img src="cid:logo"><div style="color:red;background:url(cid:bg)">x</div>)~"},
      {R"~(<p style="background:url( 'bg.png' )">x</p><style>b{background:url(x.png)}</style>)~",
       R"~(<p style="background:url()">x</p><style>b{background:url()}</style>)~"},
      {R"~(<style>p{color:red;background:url(data:image/png;base64,AA)}</style>)~",
       R"~(<style>p{color:red;background:url(data:image/png;base64,AA)}</style>)~"},
      // What the patterns cannot see is emptied in place.
      {R"~(<img alt="x"src="https://t.example/p.gif">)~", R"~(<img alt="x"src="">)~"},
      {R"~(<img/src="https://t.example/p.gif">)~", R"~(<img/src="">)~"},
      {R"~(<meta http-equiv="refresh" content="0; url=https://t.example/">)~", R"~(<meta http-equiv="refresh" content="">)~"},
      {R"~(<p style="x:\75 rl(https://t.example/a)">t</p>)~", R"~(<p style="">t</p>)~"},
      {R"~(<style>b{background:\75 rl(//t.example/a)}</style>kept)~", "<style></style>kept"},
      {R"~(<a href="https://bank.example/" ping="https://t.example/">b</a>)~", R"~(<a href="https://bank.example/" ping="">b</a>)~"},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(MessageReport::withoutRemoteReferences(html), expected) << html;
}

std::string base64Of(const Bytes& bytes) {
  std::string out(base64::encodedLength(bytes.size()), '\0');
  base64::encodeInto(bytes, out.data());
  return out;
}

std::string relatedMessage(const std::string& html, const std::vector<std::pair<std::string, Bytes>>& pictures) {
  std::string raw =
      "From: a@example.org\r\nSubject: pictures\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related; "
      "boundary=b\r\n\r\n--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" +
      html + "\r\n";
  for (const auto& [id, bytes] : pictures)
    raw += "--b\r\nContent-Type: image/PNG\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <" + id + ">\r\n\r\n" +
           base64Of(bytes) + "\r\n";
  return raw + "--b--\r\n";
}

TEST(PrintHTML, InlinePicturesBecomeDataURLsWithinTheBudget) {
  const std::string html =
      R"~(<img src="cid:logo"><img src="cid:logo2"><img src="cid:%22quoted%22"><img src="CID:logo"><img src="cid:absent">)~";
  const std::string raw = relatedMessage(html, {{"logo", "LOGO"}, {"logo2", "SECOND"}, {"quoted", "Q"}, {"unused", "U"}});
  const ParsedMessage parsed(raw);
  const std::string out = MessageReport::embeddingInlineImages(html, parsed, raw, MessageReport::inlineImageBudget);
  EXPECT_EQ(out, "<img src=\"data:image/png;base64," + base64Of("LOGO") + "\"><img src=\"data:image/png;base64," +
                     base64Of("SECOND") + "\"><img src=\"data:image/png;base64," + base64Of("Q") +
                     "\"><img src=\"CID:logo\"><img src=\"cid:absent\">");

  // 5, 4 and 1 MiB into 8 MiB: the first and the third fit, the second keeps its reference.
  const std::string three = R"~(<img src="cid:a"><img src="cid:b"><img src="cid:c">)~";
  const std::string big = relatedMessage(three, {{"a", Bytes(5 << 20, 'a')}, {"b", Bytes(4 << 20, 'b')}, {"c", Bytes(1 << 20, 'c')}});
  const std::string embedded = MessageReport::embeddingInlineImages(three, ParsedMessage(big), big, 8 << 20);
  EXPECT_EQ(embedded.find("cid:a"), std::string::npos);
  EXPECT_NE(embedded.find("<img src=\"cid:b\">"), std::string::npos);
  EXPECT_EQ(embedded.find("cid:c"), std::string::npos);
  EXPECT_EQ(embedded.size(), three.size() - 2 * 5 + 2 * std::string("data:image/png;base64,").size() +
                                 base64::encodedLength(5 << 20) + base64::encodedLength(1 << 20));
  // No candidates: unchanged.
  EXPECT_EQ(MessageReport::embeddingInlineImages("<p>x</p>", ParsedMessage(big), big, 8 << 20), "<p>x</p>");
}

TEST(PrintHTML, APictureCostsTheBudgetOnceAndItsCopiesAreBounded) {
  // One picture of 4,000 bytes named 400 times: each reference receives the whole data
  // URL, 2 MB of HTML from a message of 12 KB, past what the copies may add.
  std::string html;
  for (int i = 0; i < 400; ++i) html += "<img src=\"cid:logo\">";
  const std::string raw = relatedMessage(html, {{"logo", Bytes(4000, 'L')}});
  const std::string out = MessageReport::embeddingInlineImages(html, ParsedMessage(raw), raw, 64 * 1024);
  EXPECT_EQ(out, html);

  // Both forms of reference get the picture, which costs its bytes once: a budget of
  // exactly its size takes it in.
  const std::string twice = R"~(<img src="cid:logo"><img src="cid:%22logo%22"><img src="cid:logo.png">)~";
  const std::string url = "data:image/png;base64," + base64Of(Bytes(4000, 'L'));
  for (const auto& [budget, expected] : std::vector<std::pair<std::int64_t, std::string>>{
           {4000, "<img src=\"" + url + "\"><img src=\"" + url + "\"><img src=\"cid:logo.png\">"}, {3999, twice}})
    EXPECT_EQ(MessageReport::embeddingInlineImages(twice, ParsedMessage(raw), raw, budget), expected) << budget;
}

TEST(PrintHTML, CleaningTakesTimeInProportionToTheText) {
  // Matching one picture after another looked at the whole rest of the text each time:
  // the 20,000 pictures here (800 KB) took seconds, 200,000 minutes.
  const std::string picture = "<img src=https://t.example/p.gif width=10 height=5>";
  std::string html;
  std::string kept;
  for (int i = 0; i < 20'000; ++i) {
    html += picture + "<p>caf\xC3\xA9</p>";
    kept += "<img style=\"width:10px;height:5px;\" width=10 height=5><p>caf\xC3\xA9</p>";
  }
  EXPECT_EQ(MessageReport::withoutRemoteReferences(html), kept);
  EXPECT_EQ(MessageReport::withoutImages(html).size(), html.size() - 20'000 * picture.size());

  // Read as SVG, every style element inside another read the rest of the text again:
  // 20,000 took minutes. A sheet holding style elements goes whole.
  std::string nested = "<svg>";
  for (int i = 0; i < 20'000; ++i) nested += "<style>";
  EXPECT_EQ(MessageReport::withoutRemoteReferences(nested), "<svg><style>");
}

// A noisy picture (it compresses badly), optionally with an alpha channel and an EXIF
// orientation, encoded by libvips.
Bytes noisyPicture(int width, int height, const char* format, bool alpha, int orientation = 0) {
  VipsImage* noise = nullptr;
  EXPECT_EQ(vips_gaussnoise(&noise, width, height, "mean", 128.0, "sigma", 60.0, nullptr), 0);
  VipsImage* bands = nullptr;
  VipsImage* channels[4] = {noise, noise, noise, noise};
  EXPECT_EQ(vips_bandjoin(channels, &bands, alpha ? 4 : 3, nullptr), 0);
  VipsImage* image = nullptr;
  EXPECT_EQ(vips_cast_uchar(bands, &image, nullptr), 0);
  if (orientation) vips_image_set_int(image, VIPS_META_ORIENTATION, orientation);
  void* buffer = nullptr;
  std::size_t length = 0;
  EXPECT_EQ(vips_image_write_to_buffer(image, format, &buffer, &length, nullptr), 0);
  Bytes out(static_cast<const char*>(buffer), length);
  g_free(buffer);
  g_object_unref(image);
  g_object_unref(bands);
  g_object_unref(noise);
  return out;
}

std::pair<int, int> dimensions(const Bytes& picture) {
  VipsImage* image = vips_image_new_from_buffer(picture.data(), picture.size(), "", nullptr);
  if (!image) return {0, 0};
  const std::pair<int, int> size{vips_image_get_width(image), vips_image_get_height(image)};
  g_object_unref(image);
  return size;
}

TEST(PrintHTML, LargePicturesAreScaledAndWrittenAsJPEG) {
  // The first call readies libvips for the pictures the test makes itself.
  EXPECT_EQ(MessageReport::forPrinting("small", "image/png"), (MessageReport::PrintablePicture{"small", "image/png"}));

  // Turned by its EXIF orientation (90°), then 1,400 pixels on the longer side.
  const Bytes photo = noisyPicture(2100, 1400, ".jpg[Q=95]", false, 6);
  ASSERT_GT(photo.size(), 524288u);
  const MessageReport::PrintablePicture printed = MessageReport::forPrinting(photo, "image/jpeg");
  EXPECT_EQ(printed.mediaType, "image/jpeg");
  EXPECT_LT(printed.bytes.size(), photo.size());
  EXPECT_EQ(dimensions(printed.bytes), std::make_pair(933, 1400));

  // Transparency becomes white paper in a JPEG.
  const Bytes drawing = noisyPicture(900, 700, ".png", true);
  ASSERT_GT(drawing.size(), 524288u);
  const MessageReport::PrintablePicture flattened = MessageReport::forPrinting(drawing, "image/png");
  EXPECT_EQ(flattened.mediaType, "image/jpeg");
  EXPECT_EQ(dimensions(flattened.bytes), std::make_pair(900, 700));

  // A picture that would take more than 64 MiB once decoded is not decoded at all, though
  // it would shrink to a few kilobytes: 9,999 × 9,999 grey pixels in 95 KB (and padding
  // behind the picture's end, to make it large enough to be scaled).
  VipsImage* black = nullptr;
  ASSERT_EQ(vips_black(&black, 9999, 9999, nullptr), 0);
  void* buffer = nullptr;
  std::size_t length = 0;
  ASSERT_EQ(vips_pngsave_buffer(black, &buffer, &length, "compression", 9, nullptr), 0);
  g_object_unref(black);
  const Bytes huge = Bytes(static_cast<const char*>(buffer), length) + Bytes(600'000, '\0');
  g_free(buffer);
  ASSERT_EQ(dimensions(huge), std::make_pair(9999, 9999));
  EXPECT_EQ(MessageReport::forPrinting(huge, "image/png").bytes, huge);

  // A progressive JPEG is decoded at its full size whatever it shrinks to: 4,000² black
  // pixels would take 96 MB of coefficients. The same picture as a baseline JPEG loads at
  // a quarter of its size and is scaled.
  const auto blackJPEG = [](bool progressive) {
    VipsImage* black = nullptr;
    VipsImage* colour = nullptr;
    EXPECT_EQ(vips_black(&black, 4000, 4000, "bands", 3, nullptr), 0);
    EXPECT_EQ(vips_copy(black, &colour, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr), 0);
    void* jpeg = nullptr;
    std::size_t jpegLength = 0;
    EXPECT_EQ(vips_jpegsave_buffer(colour, &jpeg, &jpegLength, "interlace", progressive, nullptr), 0);
    g_object_unref(colour);
    g_object_unref(black);
    const Bytes padded = Bytes(static_cast<const char*>(jpeg), jpegLength) + Bytes(600'000, '\0');
    g_free(jpeg);
    return padded;
  };
  const Bytes progressive = blackJPEG(true);
  EXPECT_EQ(MessageReport::forPrinting(progressive, "image/jpeg").bytes, progressive);
  EXPECT_EQ(MessageReport::forPrinting(blackJPEG(false), "image/jpeg").mediaType, "image/jpeg");
  EXPECT_EQ(dimensions(MessageReport::forPrinting(blackJPEG(false), "image/jpeg").bytes), std::make_pair(1400, 1400));

  // A 1×1 picture whose damaged image data make the next chunk announce 0xFE92EF00 bytes
  // (the picture_scaler fuzz target's regression): past 512 KiB, it once cost 30 seconds
  // and a gigabyte before it was left as given. A message of four of them is printed at
  // once, each picture as given.
  const Bytes damaged = Bytes("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
                              "\x00\x00\x90\x77\x53\xDE\x00\x00\x00\x06IDAT\x78\x9C\x63\xF8\xCF\xC0\x86\x33\x2F"
                              "\xC9\xFE\x92\xEF\x00IDAT",
                              59) +
                        Bytes(524288, '\0');
  const std::string four = R"~(<img src="cid:a"><img src="cid:b"><img src="cid:c"><img src="cid:d">)~";
  const std::string message = relatedMessage(four, {{"a", damaged}, {"b", damaged}, {"c", damaged}, {"d", damaged}});
  std::string page;
  const std::uint64_t peak = testing::peakMemoryOf(
      [&] { page = MessageReport::embeddingInlineImages(four, ParsedMessage(message), message, 8 << 20); });
  EXPECT_EQ(page, R"(<img src="data:image/png;base64,)" + base64Of(damaged) + R"(">)" +
                         R"(<img src="data:image/png;base64,)" + base64Of(damaged) + R"(">)" +
                         R"(<img src="data:image/png;base64,)" + base64Of(damaged) + R"(">)" +
                         R"(<img src="data:image/png;base64,)" + base64Of(damaged) + R"(">)");
  EXPECT_LT(peak, 6 * message.size() + (std::uint64_t{8} << 20)) << peak;

  // What cannot be read, or would not get smaller, stays as given.
  const Bytes garbage(600000, 'x');
  EXPECT_EQ(MessageReport::forPrinting(garbage, "image/png").bytes, garbage);
  const Bytes exactly = Bytes(524288, 'y');
  EXPECT_EQ(MessageReport::forPrinting(exactly, "image/gif").bytes, exactly);
}

}  // namespace
}  // namespace vb
