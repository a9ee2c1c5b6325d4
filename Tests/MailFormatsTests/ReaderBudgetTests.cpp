// The work meter over the readers of mail: each reads an ordinary input whole under the
// default budget, and stops with the budget's message, naming the input, once the same
// input grown sixteen times makes it produce out of proportion to its size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Foundation/StrictBase64.h"
#include "MailCore/MIMEParser.h"
#include "MailCore/ParsedMessage.h"
#include "MailFormats/Import/PropertyList.h"
#include "MailFormats/Outlook/CompressedRTF.h"
#include "MailFormats/Outlook/TNEF.h"
#include "RtfStreams.h"
#include "Support/MailShapes.h"
#include "Support/PeakHeap.h"
#include "TnefWriter.h"

namespace vb {
namespace {

// A multipart message of `count` empty parts: five bytes each, a tree node each.
Bytes emptyParts(std::size_t count) {
  Bytes raw = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (std::size_t i = 0; i < count; ++i) raw += "--b\r\n";
  return raw + "--b--\r\n";
}

// A 256 KiB text inside `depth` attached messages, each an attachment of the one around
// it: every level holds the whole of what lies below it.
Bytes nestedAttachedMessages(int depth) {
  Bytes raw = "Subject: innermost\r\n\r\n" + Bytes(256 << 10, 'x');
  for (int level = 0; level < depth; ++level)
    raw = "Content-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\n" + raw;
  return raw;
}

// A compressed RTF stream whose output is 8 + 136 × rounds copies of 0x80 (the euro sign
// in Windows-1252, three bytes of UTF-8): eight literals, then per round a control byte
// and eight references that each copy the byte before them seventeen times.
constexpr std::size_t rtfOutput(std::size_t rounds) { return 8 + 136 * rounds; }

Bytes expandingRTF(std::size_t rounds) {
  Bytes payload = Bytes(1, '\0') + Bytes(8, '\x80');
  std::uint32_t write = 207 + 8;
  for (std::size_t round = 0; round < rounds; ++round) {
    payload += '\xFF';
    for (int k = 0; k < 8; ++k) {
      const std::uint32_t token = ((write + 4095) % 4096) << 4 | 15;
      payload += static_cast<char>(token >> 8);
      payload += static_cast<char>(token & 0xFF);
      write = (write + 17) % 4096;
    }
  }
  return testing::rtfHeader(static_cast<std::uint32_t>(rtfOutput(rounds)), "LZFu", payload) + payload;
}

// A binary property list: an array naming one 4 KiB string `count` times.
Bytes sharedStringList(std::size_t count) {
  std::string array = "\xAF\x11";
  array += static_cast<char>(count >> 8);
  array += static_cast<char>(count & 0xFF);
  array += std::string(count, '\x01');
  const std::string string = std::string("\x5F\x11\x10\x00", 4) + std::string(4096, 's');
  const std::size_t arrayOffset = 8, stringOffset = arrayOffset + array.size(), table = stringOffset + string.size();
  Bytes out = "bplist00" + array + string;
  for (std::size_t offset : {arrayOffset, stringOffset}) {
    out += static_cast<char>(offset >> 8);
    out += static_cast<char>(offset & 0xFF);
  }
  out += std::string(6, '\0') + "\x02\x01";  // offset size 2, reference size 1
  for (std::uint64_t value : {std::uint64_t{2}, std::uint64_t{0}, std::uint64_t{table}})
    for (int i = 7; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// Everything ingest asks of a message; the number of attachments.
std::size_t readAsIngestDoes(ByteView raw, WorkMeter& meter) {
  const ParsedMessage message(Bytes(raw), meter);
  const std::size_t attachments = message.attachments(meter).size();
  std::size_t room = AddressParser::maxListedPerMessage;
  for (const char* field : {"from", "to", "cc"}) room -= message.listedAddresses(field, meter, room).addresses.size();
  message.plainTextBody(meter);
  message.htmlBody(meter);
  message.allTextForIndexing(meter);
  return attachments;
}

struct Reader {
  const char* input;  // the meter's name for it
  std::function<Bytes(int scale)> make;
  // What the reader read: checked against `whole` at scale 1. Throws WorkMeter::Exhausted.
  std::function<std::size_t(ByteView, WorkMeter&)> read;
  std::size_t whole;
};

TEST(ReaderBudget, OrdinaryInputReadsWholeAndSixteenTimesItStopsNamingTheInput) {
  const std::vector<Reader> readers = {
      {"rich-text body", [](int scale) { return expandingRTF(2000 * scale); },
       [](ByteView data, WorkMeter& meter) { return CompressedRTF::decompress(data, meter).value_or("").size(); },
       3 * rtfOutput(2000)},
      {"winmail.dat",
       [](int scale) {
         testing::TnefWriter tnef;
         tnef.message(testing::TnefWriter::attMsgProps,
                      testing::MapiProps().binary(0x1009, expandingRTF(2000 * scale)).bytes());
         return tnef.bytes();
       },
       [](ByteView data, WorkMeter& meter) {
         const auto content = TNEF::parse(data, meter);
         return content && content->rtfBody ? content->rtfBody->size() : 0;
       },
       3 * rtfOutput(2000)},
      {"property list", [](int scale) { return sharedStringList(16 * scale); },
       [](ByteView data, WorkMeter& meter) -> std::size_t {
         const auto list = PropertyList::read(data, 32, meter);
         return list ? std::get<PropertyListValue::Array>(list->value).size() : 0;
       },
       16},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.input);
    const Bytes ordinary = reader.make(1);
    WorkMeter enough(reader.input, ordinary.size());
    EXPECT_EQ(reader.read(ordinary, enough), reader.whole);

    const Bytes grown = reader.make(16);
    WorkMeter meter(reader.input, grown.size());
    try {
      reader.read(grown, meter);
      ADD_FAILURE() << "read whole: " << meter.used() << " of " << meter.limit();
    } catch (const WorkMeter::Exhausted& exhausted) {
      // The limit named is the one that stopped it: the meter's, or the tighter one of
      // what a reader keeps.
      const std::string text = exhausted.what();
      EXPECT_TRUE(text.starts_with(std::string(reader.input) + ": stopped reading: it takes more than ")) << text;
      EXPECT_TRUE(text.ends_with(" bytes of work, more than its size can account for")) << text;
    }
  }
}

// A message of `count` parts of 57 bytes, each an attachment.
Bytes tinyParts(std::size_t count) {
  Bytes raw = "Subject: parts\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (std::size_t i = 0; i < count; ++i) raw += "--b\r\nContent-Type: application/octet-stream\r\n\r\nxxxxxxxx\r\n";
  return raw + "--b--\r\n";
}

Bytes headerLines(std::size_t count) {
  Bytes raw;
  for (std::size_t i = 0; i < count; ++i) raw += "X-A: 1\r\n";
  return raw + "\r\nbody\r\n";
}

// One To field of `count` addresses of 14 bytes.
Bytes addresses(std::size_t count) {
  Bytes raw = "Subject: many\r\nTo: ";
  char address[16];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(address, sizeof address, "u%05zu@ex.ch, ", i % 100'000);
    raw += address;
  }
  return raw + "\r\n\r\nbody\r\n";
}

// `count` attachments of `size` bytes each, in base64, as a mail program attaches files.
Bytes attachments(std::size_t count, std::size_t size) {
  Bytes raw = "From: a@example.org\r\nSubject: files\r\nMIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nSee the files.\r\n";
  const Bytes body = strictbase64::encode(Bytes(size, 'x'));
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = "file-" + std::to_string(i) + ".bin";
    raw += "--b\r\nContent-Type: application/octet-stream; name=\"" + name +
           "\"\r\nContent-Disposition: attachment; filename=\"" + name +
           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body + "\r\n";
  }
  return raw + "--b--\r\n";
}

// One short message as its headers and `text`.
Bytes post(std::size_t i, std::size_t text) {
  const std::string n = std::to_string(i);
  return "From: member" + n + "@lists.example.org\r\nTo: list@lists.example.org\r\nSubject: Post " + n +
         "\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\nMessage-ID: <post" + n + "@lists.example.org>\r\n\r\n" +
         Bytes(text, 'w') + "\r\n";
}

// `count` short messages forwarded as attachments.
Bytes forwarded(std::size_t count) {
  Bytes raw = "Subject: Fwd: everything\r\nContent-Type: multipart/mixed; boundary=f\r\n\r\n";
  for (std::size_t i = 0; i < count; ++i)
    raw += "--f\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\n" + post(i, 40);
  return raw + "--f--\r\n";
}

// A mailing list's digest of `count` posts of `text` characters; its parts have no header.
Bytes digest(std::size_t count, std::size_t text) {
  Bytes raw = "Subject: Digest\r\nContent-Type: multipart/digest; boundary=d\r\n\r\n";
  for (std::size_t i = 0; i < count; ++i) raw += "--d\r\n\r\n" + post(i, text);
  return raw + "--d--\r\n";
}

// `depth` multiparts, each the only part of the one around it.
Bytes nestedMultiparts(std::size_t depth) {
  Bytes raw = "Subject: nested\r\nContent-Type: multipart/mixed; boundary=n0\r\n\r\n";
  for (std::size_t i = 1; i <= depth; ++i)
    raw += "--n" + std::to_string(i - 1) + "\r\nContent-Type: multipart/mixed; boundary=n" + std::to_string(i) + "\r\n\r\n";
  return raw + "--n" + std::to_string(depth) + "\r\n\r\ninnermost\r\n";
}

TEST(ReaderBudget, ManyPartedDeepAndLongHeaderedMailIsListedAndBeyondItsBoundsCounted) {
  struct Case {
    const char* shape;
    Bytes raw;
    std::size_t attachments;  // listed
    std::size_t unlisted;     // parts counted, not kept
  };
  const std::vector<Case> cases{
      {"955 empty attachments", attachments(955, 0), 955, 0},
      {"1,959 attachments of 100 bytes", attachments(1959, 100), 1959, 0},
      {"821 forwarded messages", forwarded(821), 821, 0},
      {"digest of 562 posts of 100 characters", digest(562, 100), 0, 0},
      {"digest of 1,026 posts of 300 characters", digest(1026, 300), 0, 0},
      {"15 forwarded messages, one in the other", testing::forwardChain(15), 15, 0},
      {"header of 4,500 fields", testing::manyFields(4'500), 0, 0},
      // Beyond the parts a tree lists: the first ones are listed, the rest counted.
      {"10,001 parts", tinyParts(10'001), 10'000, 1},
      {"16,000 empty parts", emptyParts(16'000), 0, 6'000},
      {"65,536 parts in 7.9 MB", tinyParts(65'536), 10'000, 55'536},
      // Beyond the levels a tree lists: the parts down there are counted.
      {"20 forwarded messages", testing::forwardChain(20), 16, 16},
      {"64 attached messages, one in the other", nestedAttachedMessages(64), 33, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    WorkMeter meter(c.shape, c.raw.size());
    const ParsedMessage message(c.raw, meter);
    EXPECT_EQ(message.unlistedParts(), c.unlisted);
    EXPECT_EQ(message.unlistedHeaderFields(), 0u);
    EXPECT_EQ(readAsIngestDoes(c.raw, meter), c.attachments) << meter.used() << " of " << meter.limit();
  }
  // A digest's posts are messages, each with its text.
  WorkMeter meter("digest", digest(562, 100).size());
  const ParsedMessage posts(digest(562, 100), meter);
  ASSERT_EQ(posts.root().children().size(), 562u);
  EXPECT_EQ(posts.root().children().back()->children().front()->headers().decoded("subject"), "Post 561");
}

TEST(ReaderBudget, PeakMemoryStaysWithinASmallMultipleOfTheMessage) {
  // What reading a message may hold: at 64 MB, no more than 512 MB, beside what the parts
  // a tree lists hold (a node, its fields, an attachment's reference: about 2 KiB each).
  const auto bound = [](std::size_t size) {
    return 6 * static_cast<std::uint64_t>(size) + (std::uint64_t{8} << 20) + MIMEParser::maxListedParts * 2048;
  };
  const std::vector<std::pair<const char*, std::function<Bytes(int scale)>>> shapes{
      {"tiny parts", [](int scale) { return tinyParts(1024 * scale); }},
      {"header lines", [](int scale) { return headerLines(4096 * scale); }},
      {"addresses", [](int scale) { return addresses(8192 * scale); }},
      {"empty attachments", [](int scale) { return attachments(955 * scale, 0); }},
      {"forwarded messages", [](int scale) { return forwarded(821 * scale); }},
      {"digest", [](int scale) { return digest(562 * scale, 100); }},
      {"nested multiparts", [](int scale) { return nestedMultiparts(1024 * scale); }},
  };
  for (const auto& [shape, make] : shapes)
    for (const int scale : {1, 16}) {
      const std::string name = shape;
      SCOPED_TRACE(name + " ×" + std::to_string(scale));
      const Bytes raw = make(scale);
      bool whole = false;
      const std::uint64_t peak = testing::peakMemoryOf([&] {
        WorkMeter meter(name, raw.size());
        try {
          readAsIngestDoes(raw, meter);
          whole = true;
        } catch (const WorkMeter::Exhausted&) {
        }
      });
      std::printf("%-14s ×%-2d %9zu bytes, peak %6.1f MB, %s\n", shape, scale, raw.size(), peak / 1e6,
                  whole ? "read whole" : "stopped");
      if (scale == 1) EXPECT_TRUE(whole);
      EXPECT_LE(peak, bound(raw.size()));
      // A message once stored is read back whole, whatever it holds.
      WorkMeter unlimited("a stored message", 0, {.factor = 0, .allowance = UINT64_MAX});
      EXPECT_NO_THROW(readAsIngestDoes(raw, unlimited));
    }
}

TEST(ReaderBudget, LargeOrdinaryMailStaysWellInsideTheDefaultBudget) {
  // An 8 MiB attachment in base64, a Windows-1252 text in quoted-printable and its HTML
  // twin: read as ingest reads it, it uses a small part of the budget.
  const Bytes attachment = strictbase64::encode(Bytes(8 << 20, '\xE9'));
  std::string text;
  for (int i = 0; i < 20'000; ++i) text += "Gr=FC=DFe aus Z=FCrich, =80 100.=\r\n";
  const Bytes raw =
      "Subject: Quarterly figures\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=m\r\n\r\n"
      "--m\r\nContent-Type: multipart/alternative; boundary=a\r\n\r\n"
      "--a\r\nContent-Type: text/plain; charset=windows-1252\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
      text +
      "\r\n--a\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
      "<p>" + text + "</p>\r\n--a--\r\n"
      "--m\r\nContent-Type: application/octet-stream; name=figures.bin\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
      attachment + "\r\n--m--\r\n";
  WorkMeter meter("message", raw.size());
  EXPECT_EQ(readAsIngestDoes(raw, meter), 1u);
  EXPECT_LT(meter.used(), meter.limit() / 4) << meter.used() << " of " << meter.limit();
}

}  // namespace
}  // namespace vb
