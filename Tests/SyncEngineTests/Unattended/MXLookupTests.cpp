/*
 * Tests MXLookup at three levels: whole lookups against a FakeDNS, the parsing of a reply built
 * byte by byte, and the choice of a provider from exchanger names. The fixture fills its zones and
 * starts the server before each test, so the lookups go through options() to reach it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Support/FakeDNS.h"
#include "SyncEngine/Unattended/MXLookup.h"

namespace vb {
namespace {

using Clock = std::chrono::steady_clock;

using testing::FakeDNS;

MXLookup::Options options(const FakeDNS& dns) { return {dns.servers()}; }

class MXLookupTest : public ::testing::Test {
 protected:
  FakeDNS dns;
  void SetUp() override {
    // The true flag has "backup" sent with its domain as a compression pointer, so the client must
    // expand it to backup.m365.example. The capitals in the first name must come back in lower
    // case.
    dns.zones["m365.example"] = {FakeDNS::mx(10, "m365-example.MAIL.protection.outlook.com", false),
                                 FakeDNS::mx(20, "backup", true)};
    // The Google name stands second, so provider() has to look past the first exchanger.
    dns.zones["workspace.example"] = {FakeDNS::mx(5, "mx.other.example", false),
                                      FakeDNS::mx(10, "ASPMX.L.GOOGLE.COM", false)};
    dns.zones["none.example"] = {};
    dns.start();
  }
};

TEST_F(MXLookupTest, ExchangersComeBackDecompressedInReplyOrder) {
  EXPECT_EQ(MXLookup::exchangers("  M365.Example\t", 3, options(dns)),
            (std::vector<std::string>{"m365-example.mail.protection.outlook.com", "backup.m365.example"}));
  EXPECT_EQ(MXLookup::provider("m365.example", 3, options(dns)), MXLookup::Provider::microsoft);
  EXPECT_EQ(MXLookup::provider("workspace.example", 3, options(dns)), MXLookup::Provider::google);
}

TEST_F(MXLookupTest, AbsentExchangersAndSilenceGiveNoneWithinTheDeadline) {
  EXPECT_TRUE(MXLookup::exchangers("none.example", 3, options(dns)).empty());
  EXPECT_TRUE(MXLookup::exchangers("unknown.example", 3, options(dns)).empty());
  EXPECT_FALSE(MXLookup::provider("none.example", 3, options(dns)));

  const auto started = Clock::now();
  EXPECT_TRUE(MXLookup::exchangers("silent.example", 1, options(dns)).empty());
  const double waited = std::chrono::duration<double>(Clock::now() - started).count();
  // The lower bound shows that the lookup really waited for an answer, and the upper one leaves a
  // slow machine some room past the one-second limit.
  EXPECT_GE(waited, 0.9);
  EXPECT_LT(waited, 2.5);
}

TEST_F(MXLookupTest, NamesThatCannotBeDomainsAreNotAsked) {
  for (const char* domain : {"localhost", ".example.org", "", "   ", "bad\nname.example"})
    EXPECT_TRUE(MXLookup::exchangers(domain, 3, options(dns)).empty()) << domain;
  EXPECT_TRUE(MXLookup::exchangers(std::string(300, 'a') + ".example", 3, options(dns)).empty());
  // The question counter proves that these names were turned down before anything was sent.
  EXPECT_EQ(dns.questions.load(), 0);
}

TEST(MXReply, AnUnreadableRecordOrACutReplyKeepsTheExchangersReadSoFar) {
  // Builds an answer whose name is a pointer to offset 12, where the question's name starts. The
  // high byte of the length is fixed at 0, so data must stay below 256 bytes.
  auto record = [](std::string data) {
    return std::string("\xC0\x0C\x00\x0F\x00\x01\x00\x00\x00\x3C", 10) + static_cast<char>(0) +
           static_cast<char>(data.size()) + data;
  };
  // The explicit lengths keep the zero bytes, at which a plain C string would end. The header
  // announces four answers.
  const std::string header("\x12\x34\x81\x80\x00\x01\x00\x04\x00\x00\x00\x00", 12);
  // The literals are split because a hex escape takes in every hex digit after it: \x01 followed
  // directly by "a" would be read as one number.
  const std::string question("\x01" "a\x07" "example\x00\x00\x0F\x00\x01", 15);
  // The first record takes 10 + 2 + 7 = 19 bytes, the figure used for the shorter cut below. Its
  // name is "mx" plus a pointer to a.example, hence mx.a.example.
  const std::string reply = header + question + record(std::string("\x00\x0A\x02" "mx\xC0\x0C", 7)) +
                            record(std::string("\x00\x14\xC0\xFF", 4)) +  // points past itself
                            record(std::string("\x00\x1E\x04" "MX-B\xC0\x0C", 9)) +
                            std::string("\xC0\x0C\x00", 3);  // the fourth record is cut off
  const auto* bytes = reinterpret_cast<const unsigned char*>(reply.data());
  EXPECT_EQ(MXLookup::exchangersInReply(bytes, static_cast<int>(reply.size())),
            (std::vector<std::string>{"mx.a.example", "mx-b.a.example"}));
  // Cut inside the second record: the first stays.
  EXPECT_EQ(MXLookup::exchangersInReply(bytes, static_cast<int>(header.size() + question.size() + 19 + 5)),
            (std::vector<std::string>{"mx.a.example"}));

  std::string refused = reply;
  // The low four bits of this byte are the response code, and code 3 discards even the records
  // that could be read.
  refused[3] = '\x83';  // NXDOMAIN
  EXPECT_TRUE(MXLookup::exchangersInReply(reinterpret_cast<const unsigned char*>(refused.data()),
                                          static_cast<int>(refused.size()))
                  .empty());
}

TEST(MXProvider, SuffixesMatchWholeLabelsInAnyCase) {
  using P = MXLookup::Provider;
  struct Case {
    std::vector<std::string> names;
    std::optional<P> provider;
  };
  // Case and a trailing dot do not matter, but a suffix must begin at a label: notgoogle.com is
  // not google.com.
  const Case cases[] = {
      {{"ALT1.ASPMX.L.GOOGLE.COM."}, P::google},
      {{"mx.firm.example", "alt2.gmail-smtp-in.l.google.com"}, P::google},
      {{"firm-ch.mail.protection.outlook.com", "aspmx.l.google.com"}, P::microsoft},
      {{"notgoogle.com", "evil-protection.outlook.com.example"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MXLookup::provider(c.names), c.provider) << ::testing::PrintToString(c.names);
}

}  // namespace
}  // namespace vb
