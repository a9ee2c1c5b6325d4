/*
 * Runs DNSQuery::txt against a FakeDNS whose zones are filled in before start(), and checks which
 * replies give joined text, which give an empty text and which give nothing.
 */
#include <gtest/gtest.h>

#include "Support/FakeDNS.h"
#include "SyncEngine/Unattended/DNSQuery.h"

namespace vb {
namespace {

using testing::FakeDNS;

TEST(DNSQuery, TXTJoinsTheFirstRecordsStringsWithoutSeparators) {
  FakeDNS dns;
  dns.zones["default._bimi.split.example"] = {FakeDNS::txt({"v=BIMI1; l=https://logo", ".example/a.svg"}),
                                              FakeDNS::txt({"v=BIMI1; l=https://second.example/b.svg"})};
  // An empty string ends the text: placed first it gives "", which differs from nullopt because
  // the record does exist.
  dns.zones["default._bimi.empty.example"] = {FakeDNS::txt({"", "ignored"})};
  dns.zones["default._bimi.stop.example"] = {FakeDNS::txt({"kept", "", "dropped"})};
  // The lone byte E9 is not valid UTF-8, so it comes back as U+FFFD, the bytes EF BF BD.
  dns.zones["default._bimi.bytes.example"] = {FakeDNS::txt({"caf\xE9"})};
  dns.zones["default._bimi.mx-only.example"] = {FakeDNS::mx(10, "mx.example", false)};
  dns.start();
  const std::string servers = dns.servers();
  EXPECT_EQ(DNSQuery::txt("default._bimi.split.example", 3, servers), "v=BIMI1; l=https://logo.example/a.svg");
  EXPECT_EQ(DNSQuery::txt("default._bimi.empty.example", 3, servers), "");
  EXPECT_EQ(DNSQuery::txt("default._bimi.stop.example", 3, servers), "kept");
  EXPECT_EQ(DNSQuery::txt("default._bimi.bytes.example", 3, servers), "caf\xEF\xBF\xBD");
  EXPECT_EQ(DNSQuery::txt("default._bimi.mx-only.example", 3, servers), std::nullopt);
  EXPECT_EQ(DNSQuery::txt("default._bimi.unknown.example", 3, servers), std::nullopt);
  EXPECT_EQ(DNSQuery::txt("silent.example", 0.5, servers), std::nullopt);
}

}  // namespace
}  // namespace vb
