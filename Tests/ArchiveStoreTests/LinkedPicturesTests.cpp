// The pictures an export fetches for "includingLinked", against an HTTPS server of the
// test's own: each address once, within the message's limits, and every failure recorded.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vb
