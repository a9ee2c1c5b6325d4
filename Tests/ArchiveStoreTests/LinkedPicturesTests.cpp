// The pictures an export fetches for "includingLinked", against an HTTPS server of the
// test's own: each address once, within the message's limits, and every failure recorded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Export/LinkedPictures.h"
#include "Foundation/SHA256.h"
#include "Support/LoopbackHTTPS.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

TEST(LinkedPictures, EachAddressIsFetchedOnceWithinTheLimitsAndFailuresAreRecorded) {
  testing::ScratchFolder scratch;
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "small";
  // A server that names no type: the picture is told by its first bytes.
  testing::LoopbackHTTPS server(scratch.path(), {{"/a.png", {"application/octet-stream", png}},
                                                 {"/big.png", {"image/png", png + std::string(2048, 'x')}},
                                                 {"/page.html", {"text/html", "<p>no picture</p>"}}});
  ASSERT_TRUE(server.ready());
  LinkedPictures::Limits limits;
  limits.picturesPerMessage = 3;
  limits.pictureBytes = 1024;
  limits.authorityFile = server.certificateFile();
  LinkedPictures pictures(limits);
  const std::string html = "<img src=\"" + server.url("/a.png") + "\"><img src='" + server.url("/big.png") +
                           "'><img src=" + server.url("/page.html") + "><img src=\"" + server.url("/b.png") +
                           "\"><p style=\"background-image: url(&quot;" + server.url("/a.png") + "&quot;)\">";
  const std::string embedded = pictures.embedding(html, "m1");

  EXPECT_EQ(server.requests(), (std::vector<std::string>{"/a.png", "/big.png", "/page.html"}));
  EXPECT_EQ(pictures.fetched(), (std::vector<LinkedPictures::Fetched>{
                                    {"m1", server.url("/a.png"), static_cast<std::int64_t>(png.size()), sha256Hex(png)}}));
  EXPECT_EQ(pictures.failed(),
            (std::vector<LinkedPictures::Failed>{{"m1", server.url("/big.png"), "larger than 1 MB"},
                                                 {"m1", server.url("/page.html"), "not a picture"},
                                                 {"m1", server.url("/b.png"), "more than 3 linked pictures in the message"}}));
  EXPECT_EQ(embedded.find(server.url("/a.png")), std::string::npos);
  EXPECT_NE(embedded.find("<img src=\"data:image/png;base64,"), std::string::npos);
  EXPECT_NE(embedded.find("url(data:image/png;base64,"), std::string::npos);
  for (const char* kept : {"/big.png", "/page.html", "/b.png"})
    EXPECT_NE(embedded.find(server.url(kept)), std::string::npos) << kept;
}

// A hostile message decides the addresses and how many there are: the journal keeps the
// first characters of each and counts the records past its bound, so the entry stays small.
TEST(LinkedPictures, TheJournalKeepsABoundedRecordOfWhatAMessageNames) {
  const std::string message(64, 'a');
  const std::string address = "https://example.org/" + std::string(10 << 20, 'x');
  std::vector<LinkedPictures::Failed> failed(LinkedPictures::journalledRecords + 5,
                                             LinkedPictures::Failed{message, "https://example.org/a", "HTTP 404"});
  failed[0] = {message, address, "could not reach " + address};
  const auto list = nlohmann::json::parse(LinkedPictures::journalText(failed));
  ASSERT_EQ(list.size(), LinkedPictures::journalledRecords + 1);
  EXPECT_EQ(list[0]["address"], address.substr(0, LinkedPictures::journalledCharacters));
  EXPECT_EQ(list[0]["reason"].get<std::string>().size(), LinkedPictures::journalledCharacters);
  EXPECT_EQ(list.back(), nlohmann::json({{"more", 5}}));
  const std::vector<LinkedPictures::Fetched> fetched{{message, address, 7, std::string(64, 'b')}};
  EXPECT_LT(LinkedPictures::journalText(fetched).size(), 1000u);
}

}  // namespace
}  // namespace vb
