#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MailCore/MIMEParser.h"

using namespace vb;

namespace {

// These tests read small trusted fixtures: their meter never runs out.
WorkMeter unmetered("a test message", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});

std::string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(VB_FIXTURES_DIR) / "mime" / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<const MIMEPart*> flatten(const MIMEPart& root) {
  std::vector<const MIMEPart*> parts;
  root.walk([&](const MIMEPart& p) { parts.push_back(&p); });
  return parts;
}

std::vector<std::string> sections(const MIMEPart& root) {
  std::vector<std::string> out;
  root.walk([&](const MIMEPart& p) { out.push_back(p.section() + "=" + p.contentType().value); });
  return out;
}

std::vector<std::string> partBytes(const std::string& body, const std::string& boundary) {
  std::vector<std::string> out;
  for (ByteRange r : MIMEParser::splitMultipart(body, ByteRange{0, body.size()}, boundary))
    out.push_back(body.substr(r.lowerBound, r.size()));
  return out;
}

}  // namespace

TEST(MIMEParser, HeaderAndBodyRanges) {
  {
    const std::string raw = "Subject: x\r\nFrom: y";  // no blank line: all header
    auto root = MIMEParser::parse(raw, unmetered);
    EXPECT_EQ(root->headerRange(), (ByteRange{0, raw.size()}));
    EXPECT_EQ(root->bodyRange(), (ByteRange{raw.size(), raw.size()}));
    EXPECT_EQ(root->section(), "1");
    EXPECT_EQ(root->textContent(raw, unmetered), "");
  }
  {
    // LF header, CR LF CR LF in the body: the split happens there.
    const std::string raw = "A: 1\n\nbody\r\n\r\nrest";
    auto root = MIMEParser::parse(raw, unmetered);
    EXPECT_EQ(root->rawBody(raw), "rest");
    EXPECT_EQ(root->headers().size(), 2u);  // "A" and the body line as an invalid field
  }
  {
    const std::string raw = "Subject: s\r\n\r\nbody";
    auto root = MIMEParser::parse(raw, unmetered);
    EXPECT_EQ(root->headerRange(), (ByteRange{0, 10}));
    EXPECT_EQ(root->bodyRange(), (ByteRange{14, 18}));
    EXPECT_EQ(root->fullRange(), (ByteRange{0, 18}));
    EXPECT_EQ(root->rawBody(raw), "body");
    EXPECT_EQ(root->rawBody("Subject: s\r\n\r\nbo"), "bo");  // clamped to the bytes handed in
    EXPECT_EQ(root->rawBody("short"), "");
  }
  {
    // A body part that starts with a blank line has no header fields ...
    const std::string raw =
        "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nFirst: paragraph\r\n\r\nsecond\r\n--b--";
    auto root = MIMEParser::parse(raw, unmetered);
    ASSERT_EQ(root->children().size(), 1u);
    EXPECT_TRUE(root->children()[0]->headers().empty());
    EXPECT_EQ(root->children()[0]->textContent(raw, unmetered), "First: paragraph\r\n\r\nsecond");
  }
  {
    // ... while a whole message with a stray line end before its fields keeps them.
    const std::string raw = "\r\nSubject: s\r\n\r\nbody";
    auto root = MIMEParser::parse(raw, unmetered);
    EXPECT_EQ(root->headers()["subject"], " s");
    EXPECT_EQ(root->rawBody(raw), "body");
  }
}

TEST(MIMEParser, SplitsMultipartBodies) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"pre\r\n--b\r\na\r\n--b\r\nb\r\n--b--\r\nepilogue", {"a", "b"}},
      {"--b\na\n--b\nb\n", {"a", "b"}},                           // no closing delimiter
      {"--b\r\na\r\n--b\r\nb\r\n\r\n", {"a", "b\r\n"}},             // one line end dropped
      {"--b\r\nx --b y\r\n--b--", {"x --b y"}},                     // not at a line start
      {"--b \t\r\na\r\n--b--", {"a"}},                              // trailing blanks
      {"--b\r\na\r\n--b--\r\n--b\r\nlate", {"a"}},                  // nothing after the close
      {"--bx\r\n--b--", {"x"}},                                     // text after the delimiter
      {"--b\r\n--b\r\nc\r\n--b--", {"", "c"}},                      // empty part kept
      {"--b", {""}},                                                // delimiter at the very end
      {"--b--", {}},
      {"--b  ", {""}},
      {"no delimiters at all", {}},
      {std::string("--b\r\n\xFF\x00z\r\n--b--", 15), {std::string("\xFF\x00z", 3)}},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(partBytes(body, "b"), expected) << body;
  // Boundary characters above U+00FF become "?".
  EXPECT_EQ(partBytes("--a?b\r\nx\r\n--a?b--", "a€b"), std::vector<std::string>{"x"});
}

TEST(MIMEParser, NestedMessageFixture) {
  const std::string raw = fixture("nested.eml");
  ASSERT_FALSE(raw.empty());
  auto root = MIMEParser::parse(raw, unmetered);
  EXPECT_EQ(sections(*root), (std::vector<std::string>{
                                 "=multipart/mixed", "1=multipart/alternative", "1.1=text/plain", "1.2=text/html",
                                 "2=application/pdf", "3=message/rfc822", "3.1=multipart/mixed", "3.1.1=text/plain",
                                 "3.1.2=image/png"}));
  const auto parts = flatten(*root);
  EXPECT_EQ(parts[2]->textContent(raw, unmetered), "Grüße aus Zürich");
  EXPECT_EQ(parts[3]->textContent(raw, unmetered), "<p>Grüße</p>");
  EXPECT_EQ(parts[4]->filename(), "Bericht Q3.pdf");
  EXPECT_EQ(parts[4]->decodedBody(raw, unmetered), "%PDF-1.4\n");
  EXPECT_EQ(parts[4]->textContent(raw, unmetered), std::nullopt);
  EXPECT_TRUE(parts[4]->isAttachment());
  EXPECT_FALSE(parts[5]->isAttachment());
  EXPECT_TRUE(parts[5]->isRFC822());
  EXPECT_EQ(parts[6]->headers().decoded("subject"), "Forwarded");
  EXPECT_EQ(parts[7]->textContent(raw, unmetered), "inner text");
  EXPECT_EQ(parts[8]->contentID(), "logo@example.org");
  EXPECT_EQ(parts[8]->decodedBody(raw, unmetered), std::string("\x89PNG\r\n\x1A\n", 8));
  // Parent links and ranges that nest inside their parents.
  for (const MIMEPart* p : parts) {
    if (auto parent = p->parent()) {
      EXPECT_GE(p->fullRange().lowerBound, parent->bodyRange().lowerBound);
      EXPECT_LE(p->fullRange().upperBound, parent->bodyRange().upperBound);
    }
  }
  EXPECT_EQ(parts[7]->parent().get(), parts[6]);
  EXPECT_EQ(root->parent(), nullptr);
}

TEST(MIMEParser, DigestBrokenBoundariesAndEightBitHeaders) {
  {
    const std::string raw = fixture("digest.eml");
    auto root = MIMEParser::parse(raw, unmetered);
    EXPECT_EQ(sections(*root), (std::vector<std::string>{"=multipart/digest", "1=message/rfc822", "1.1=text/plain",
                                                         "2=message/rfc822", "2.1=text/plain", "3=text/plain"}));
    const auto parts = flatten(*root);
    EXPECT_EQ(parts[2]->headers().decoded("subject"), "First");
    EXPECT_EQ(parts[2]->textContent(raw, unmetered), "first body");
    EXPECT_EQ(parts[4]->textContent(raw, unmetered), "second body");
    EXPECT_EQ(parts[5]->textContent(raw, unmetered), "not a message");
  }
  {
    const std::string raw = fixture("broken-boundary.eml");
    auto root = MIMEParser::parse(raw, unmetered);
    ASSERT_EQ(root->children().size(), 4u);
    EXPECT_EQ(root->children()[0]->textContent(raw, unmetered), "first, text --b inside");
    EXPECT_EQ(root->children()[1]->headers().first("x-invalid-header")->rawValue,
              "Trailing text after the delimiter");
    EXPECT_TRUE(root->children()[2]->fullRange().empty());
    EXPECT_EQ(root->children()[3]->textContent(raw, unmetered), "last part without a closing delimiter");
  }
  {
    const std::string raw = fixture("8bit-headers.eml");
    auto root = MIMEParser::parse(raw, unmetered);
    // Not UTF-8 as a whole, so the whole value is read as Windows-1252.
    EXPECT_EQ(root->headers().decoded("subject"), "CafÃ© crème");
    EXPECT_EQ(root->headers()["from"], " Jürg <j@example.org>");
    EXPECT_EQ(root->headers()["x-\xC3\x83\xC2\xBC"], " wide name");
    // The CR LF CR LF in the body wins over the LF LF after the header.
    EXPECT_EQ(root->textContent(raw, unmetered), "still body\n");
    EXPECT_EQ(root->contentType().charset(), "windows-1252");
  }
}

TEST(MIMEParser, DepthIsCappedAt32) {
  std::string raw;
  const int levels = 40;
  for (int i = 0; i < levels; ++i)
    raw += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) + "x\"\r\n\r\n--b" + std::to_string(i) +
           "x\r\n";
  raw += "Content-Type: text/plain\r\n\r\ndeep\r\n";
  // What lies deeper than the tree lists is counted: the eight parts below level 32.
  const MIMEParser::Tree tree = MIMEParser::parseTree(raw, unmetered);
  EXPECT_EQ(tree.unlistedParts, 8u);
  auto root = tree.root;
  int depth = 0;
  const MIMEPart* p = root.get();
  while (!p->children().empty()) {
    ASSERT_EQ(p->children().size(), 1u);
    p = p->children()[0].get();
    ++depth;
  }
  EXPECT_EQ(depth, MIMEParser::maxDepth);
  EXPECT_TRUE(p->isMultipart());  // kept as a leaf, body unsplit
  std::string expectedSection = "1";
  for (int i = 1; i < MIMEParser::maxDepth; ++i) expectedSection += ".1";
  EXPECT_EQ(p->section(), expectedSection);

  // Attached messages count as levels too.
  std::string messages;
  for (int i = 0; i < 40; ++i) messages += "Content-Type: message/rfc822\r\n\r\n";
  messages += "Subject: innermost\r\n\r\nx";
  const MIMEParser::Tree mtree = MIMEParser::parseTree(messages, unmetered);
  int mdepth = 0;
  for (const MIMEPart* q = mtree.root.get(); !q->children().empty(); q = q->children()[0].get()) ++mdepth;
  EXPECT_EQ(mdepth, 32);
  EXPECT_EQ(mtree.unlistedParts, 8u);

  // Nesting far past where the parser stops recursing is still counted, each level once,
  // under a meter sized from the message as every road reads it.
  for (const int deep : {MIMEParser::maxCountedDepth, MIMEParser::maxCountedDepth + 1, 1000}) {
    std::string chain;
    for (int i = 0; i < deep; ++i) chain += "Content-Type: message/rfc822\r\n\r\n";
    chain += "Subject: innermost\r\n\r\nx";
    WorkMeter meter("chain", chain.size());
    EXPECT_EQ(MIMEParser::parseTree(chain, meter).unlistedParts, static_cast<std::size_t>(deep - MIMEParser::maxDepth))
        << deep;
  }
}

// A Content-Type longer than a header keeps of a field still splits its parts by the
// boundary that stands past the cut.
TEST(MIMEParser, ABoundaryPastTheCutOfALongContentTypeSplitsTheParts) {
  const std::string padding(HeaderSet::maxValueBytes + 10, 'p');
  const std::string raw = "Subject: long type\r\nContent-Type: multipart/mixed; x-pad=\"" + padding +
                          "\";\r\n boundary=\"past\"\r\n\r\n--past\r\nContent-Type: text/plain\r\n\r\none\r\n--past\r\n"
                          "Content-Type: application/pdf; name=two.pdf\r\n\r\n%PDF\r\n--past--\r\n";
  WorkMeter meter("long type", raw.size());
  const MIMEParser::Tree tree = MIMEParser::parseTree(raw, meter);
  EXPECT_EQ(tree.root->contentType().boundary(), "past");
  EXPECT_EQ(tree.root->children().size(), 2u);
  EXPECT_EQ(tree.unlistedParts, 0u);
  // The parameter too long to keep is not kept with the type.
  EXPECT_FALSE(tree.root->contentType()["x-pad"]);
}

TEST(MIMEParser, AttachmentRulesAndContentID) {
  struct Case {
    std::string headers;
    bool attachment;
  };
  const Case cases[] = {
      {"Content-Type: text/plain\r\nContent-Disposition: attachment", true},
      {"Content-Type: text/plain; name=a.txt", true},
      {"Content-Type: image/png", true},
      {"Content-Type: message/rfc822", false},
      {"Content-Type: text/plain", false},
      {"Content-Type: text/plain\r\nContent-Disposition: inline; filename=a.txt", true},  // rule 4
      {"Content-Type: image/png\r\nContent-Disposition: inline; filename=a.png", true},
      {"Content-Type: multipart/mixed; name=x", false},
      {"Content-Type: multipart/mixed\r\nContent-Disposition: attachment", true},
      {"Content-Type: application/pdf; name=\"\"", true},
      {"", false},  // text/plain by default
  };
  for (const Case& c : cases) {
    const std::string raw = c.headers + "\r\n\r\nbody";
    // Parse as a leaf: the body is not a real multipart.
    auto part = MIMEParser::parsePart(raw, ByteRange{0, raw.size()}, MIMEParser::maxDepth, nullptr, unmetered);
    EXPECT_EQ(part->isAttachment(), c.attachment) << c.headers;
  }
  const std::pair<std::string, std::optional<std::string>> ids[] = {
      {"Content-ID:  <part1.abc> \r\n", "part1.abc"},
      {"Content-ID: <>\r\n", ""},
      {"Content-ID: <<x>>\r\n", "x"},
      {"Subject: none\r\n", std::nullopt},
  };
  for (const auto& [header, expected] : ids) EXPECT_EQ(MIMEParser::parse(header + "\r\n", unmetered)->contentID(), expected);

  auto named = MIMEParser::parse(
      "Content-Type: image/png; name=type.png; filename=ignored.png\r\nContent-Disposition: inline; name=x; "
      "filename=\"\"\r\n\r\n", unmetered);
  EXPECT_EQ(named->filename(), "type.png");
  auto assigned = MIMEParser::parse("Content-Type: text/plain\r\n\r\nx", unmetered);
  assigned->setContentType(ParameterizedHeader("image/gif", {}));
  EXPECT_TRUE(assigned->isAttachment());
}

TEST(MIMEParser, SharedTreeReadFromSeveralThreads) {
  // Copies of a parsed message share one tree; the lazily filled content types and
  // dispositions are filled under a lock, so first reads may come from any thread.
  for (int round = 0; round < 20; ++round) {
    auto root = MIMEParser::parse(fixture("nested.eml"), unmetered);
    std::vector<std::thread> threads;
    std::vector<std::vector<std::string>> seen(6);
    for (auto& out : seen)
      threads.emplace_back([&root, &out] {
        root->walk([&](const MIMEPart& p) {
          out.push_back(p.contentType().value + (p.isAttachment() ? "+a" : "") +
                        (p.disposition() ? p.disposition()->value : ""));
        });
      });
    for (auto& t : threads) t.join();
    for (const auto& out : seen) EXPECT_EQ(out, seen[0]);
  }
}

TEST(MIMEParser, SurvivesTruncatedAndMutatedInput) {
  // No crash, no hang, no read outside the bytes (the sanitizers watch), whatever the input.
  std::mt19937 random(20261213);
  for (const char* name : {"nested.eml", "digest.eml", "broken-boundary.eml", "8bit-headers.eml"}) {
    const std::string original = fixture(name);
    for (std::size_t cut = 0; cut <= original.size(); cut += 7) {
      const std::string raw = original.substr(0, cut);
      auto root = MIMEParser::parse(raw, unmetered);
      root->walk([&](const MIMEPart& p) {
        (void)p.textContent(raw, unmetered);
        (void)p.isAttachment();
        (void)p.filename();
      });
    }
    for (int round = 0; round < 300; ++round) {
      std::string raw = original;
      const int edits = 1 + static_cast<int>(random() % 8);
      for (int e = 0; e < edits && !raw.empty(); ++e) {
        const std::size_t at = random() % raw.size();
        switch (random() % 4) {
          case 0: raw[at] = static_cast<char>(random() % 256); break;
          case 1: raw.erase(at, 1 + random() % 16); break;
          case 2: raw.insert(at, raw.substr(random() % raw.size(), 1 + random() % 32)); break;
          default: raw.insert(at, random() % 2 ? "\r\n--outer\r\n" : "=?UTF-8?B?w6Q"); break;
        }
      }
      auto root = MIMEParser::parse(raw, unmetered);
      // A copy of the bytes shorter than the original must not be read past its end.
      const std::string shorter = raw.substr(0, raw.size() / 2);
      root->walk([&](const MIMEPart& p) {
        (void)p.textContent(raw, unmetered);
        (void)p.decodedBody(shorter, unmetered);
        (void)p.contentID();
        (void)p.headers().decoded("subject");
      });
    }
  }
}
