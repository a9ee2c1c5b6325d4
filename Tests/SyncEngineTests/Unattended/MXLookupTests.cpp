#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "SyncEngine/Unattended/MXLookup.h"

namespace vb {
namespace {

using Clock = std::chrono::steady_clock;

// A tiny authoritative DNS server on 127.0.0.1 for MX questions. Answers name their
// exchangers with compression pointers, as real servers do, so that the reply has to be
// decompressed. Questions for "silent.example" get no reply at all.
class FakeDNS {
 public:
  struct Exchanger {
    std::uint16_t preference;
    std::string label;  // written before a pointer back to the question's name when `underQuestion`
    bool underQuestion;
  };
  std::map<std::string, std::vector<Exchanger>> zones;
  std::atomic<int> questions{0};

  FakeDNS() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot bind the fake DNS server");
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~FakeDNS() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  void start() { thread_ = std::thread([this] { serve(); }); }
  MXLookup::Options options() const { return {"127.0.0.1:" + std::to_string(port_)}; }

 private:
  static void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
  }

  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      unsigned char query[512];
      sockaddr_in peer{};
      socklen_t peerLength = sizeof peer;
      const ssize_t n = ::recvfrom(fd_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
      if (n < 17) continue;
      ++questions;
      // The question's name, label by label, from offset 12.
      std::string name;
      std::size_t at = 12;
      while (at < static_cast<std::size_t>(n) && query[at] != 0) {
        const std::size_t length = query[at];
        if (!name.empty()) name += '.';
        name.append(reinterpret_cast<const char*>(query + at + 1), length);
        at += length + 1;
      }
      const std::size_t questionEnd = at + 5;  // the zero label, type and class
      if (name == "silent.example") continue;
      auto zone = zones.find(name);

      std::string reply(reinterpret_cast<const char*>(query), 2);  // the query's ID
      put16(reply, zone == zones.end() ? 0x8183 : 0x8580);          // response; NXDOMAIN when unknown
      put16(reply, 1);
      put16(reply, zone == zones.end() ? 0 : static_cast<std::uint16_t>(zone->second.size()));
      put16(reply, 0);
      put16(reply, 0);
      reply.append(reinterpret_cast<const char*>(query + 12), questionEnd - 12);
      if (zone != zones.end()) {
        for (const Exchanger& mx : zone->second) {
          std::string data;
          put16(data, mx.preference);
          std::size_t start = 0;
          while (start < mx.label.size()) {
            std::size_t dot = mx.label.find('.', start);
            if (dot == std::string::npos) dot = mx.label.size();
            data += static_cast<char>(dot - start);
            data += mx.label.substr(start, dot - start);
            start = dot + 1;
          }
          if (mx.underQuestion)
            put16(data, 0xC00C);  // pointer to the question's name
          else
            data += '\0';
          put16(reply, 0xC00C);
          put16(reply, 15);
          put16(reply, 1);
          put16(reply, 0);
          put16(reply, 300);
          put16(reply, static_cast<std::uint16_t>(data.size()));
          reply += data;
        }
      }
      ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
    }
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class MXLookupTest : public ::testing::Test {
 protected:
  FakeDNS dns;
  void SetUp() override {
    dns.zones["m365.example"] = {{10, "m365-example.MAIL.protection.outlook.com", false}, {20, "backup", true}};
    dns.zones["workspace.example"] = {{5, "mx.other.example", false}, {10, "ASPMX.L.GOOGLE.COM", false}};
    dns.zones["none.example"] = {};
    dns.start();
  }
};

TEST_F(MXLookupTest, ExchangersComeBackDecompressedInReplyOrder) {
  EXPECT_EQ(MXLookup::exchangers("  M365.Example\t", 3, dns.options()),
            (std::vector<std::string>{"m365-example.mail.protection.outlook.com", "backup.m365.example"}));
  EXPECT_EQ(MXLookup::provider("m365.example", 3, dns.options()), MXLookup::Provider::microsoft);
  EXPECT_EQ(MXLookup::provider("workspace.example", 3, dns.options()), MXLookup::Provider::google);
}

TEST_F(MXLookupTest, AbsentExchangersAndSilenceGiveNoneWithinTheDeadline) {
  EXPECT_TRUE(MXLookup::exchangers("none.example", 3, dns.options()).empty());
  EXPECT_TRUE(MXLookup::exchangers("unknown.example", 3, dns.options()).empty());
  EXPECT_FALSE(MXLookup::provider("none.example", 3, dns.options()));

  const auto started = Clock::now();
  EXPECT_TRUE(MXLookup::exchangers("silent.example", 1, dns.options()).empty());
  const double waited = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_GE(waited, 0.9);
  EXPECT_LT(waited, 2.5);
}

TEST_F(MXLookupTest, NamesThatCannotBeDomainsAreNotAsked) {
  for (const char* domain : {"localhost", ".example.org", "", "   ", "bad\nname.example"})
    EXPECT_TRUE(MXLookup::exchangers(domain, 3, dns.options()).empty()) << domain;
  EXPECT_TRUE(MXLookup::exchangers(std::string(300, 'a') + ".example", 3, dns.options()).empty());
  EXPECT_EQ(dns.questions.load(), 0);
}

TEST(MXProvider, SuffixesMatchWholeLabelsInAnyCase) {
  using P = MXLookup::Provider;
  struct Case {
    std::vector<std::string> names;
    std::optional<P> provider;
  };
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
