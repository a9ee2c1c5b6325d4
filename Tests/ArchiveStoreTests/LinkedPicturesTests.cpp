// The pictures an export fetches for "includingLinked", against an HTTPS server of the
// test's own: each address once, within the message's limits, and every failure recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <nlohmann/json.hpp>

#include "ArchiveStore/Export/LinkedPictures.h"
#include "Foundation/SHA256.h"
#include "Support/LoopbackHTTPS.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

// Drives LinkedPictures with HTML whose pictures live on a loopback HTTPS server, then compares
// views of the same run: the requests the server saw, the fetched() and failed() records and the
// HTML that embedding() returns. Records build up in the object from call to call, so one instance
// can serve several messages, told apart by the second argument. journalText() is static and turns
// either kind of record into JSON, which lets the last test feed it invented records with no
// server.
TEST(LinkedPictures, EachAddressIsFetchedOnceWithinTheLimitsAndFailuresAreRecorded) {
  testing::ScratchFolder scratch;
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "small";
  // A server that names no type: the picture is told by its first bytes.
  testing::LoopbackHTTPS server(scratch.path(), {{"/a.png", {"application/octet-stream", png}},
                                                 {"/big.png", {"image/png", png + std::string(2048, 'x')}},
                                                 {"/page.html", {"text/html", "<p>no picture</p>"}}});
  ASSERT_TRUE(server.ready());
  LinkedPictures::Limits limits;
  // Four different addresses follow, and a failed one uses up its place too: /a.png, /big.png and
  // /page.html fill the three, so /b.png is turned away before a request goes out.
  limits.picturesPerMessage = 3;
  // The small picture has 8 + 5 = 13 bytes and passes; the big one has 13 + 2048 = 2061 and must
  // be refused.
  limits.pictureBytes = 1024;
  limits.authorityFile = server.certificateFile();
  LinkedPictures pictures(limits);
  // The sources are quoted in different ways: double quotes, single quotes, none, and a CSS url()
  // whose quotes are entities inside a style attribute. That last one names /a.png again and must
  // reuse the first fetch, although the limit is already reached.
  const std::string html = "<img src=\"" + server.url("/a.png") + "\"><img src='" + server.url("/big.png") +
                           "'><img src=" + server.url("/page.html") + "><img src=\"" + server.url("/b.png") +
                           "\"><p style=\"background-image: url(&quot;" + server.url("/a.png") + "&quot;)\">";
  const std::string embedded = pictures.embedding(html, "m1");

  EXPECT_EQ(server.requests(), (std::vector<std::string>{"/a.png", "/big.png", "/page.html"}));
  EXPECT_EQ(pictures.fetched(), (std::vector<LinkedPictures::Fetched>{
                                    {"m1", server.url("/a.png"), "", static_cast<std::int64_t>(png.size()), sha256Hex(png)}}));
  EXPECT_EQ(pictures.failed(),
            (std::vector<LinkedPictures::Failed>{{"m1", server.url("/big.png"), "larger than 1 MB"},
                                                 {"m1", server.url("/page.html"), "not a picture"},
                                                 {"m1", server.url("/b.png"), "more than 3 linked pictures in the message"}}));
  EXPECT_EQ(embedded.find(server.url("/a.png")), std::string::npos);
  EXPECT_NE(embedded.find("<img src=\"data:image/png;base64,"), std::string::npos);
  EXPECT_NE(embedded.find("url(data:image/png;base64,"), std::string::npos);
  // A picture that could not be embedded keeps its address, so the HTML still says where it was.
  for (const char* kept : {"/big.png", "/page.html", "/b.png"})
    EXPECT_NE(embedded.find(server.url(kept)), std::string::npos) << kept;
}

TEST(LinkedPictures, OnlyDrawnPicturesAreFetchedAndRecordedWithoutPasswordsAndWithWhereTheyCameFrom) {
  testing::ScratchFolder scratch;
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "small";
  testing::LoopbackHTTPS server(scratch.path(), {{"/a.png", {"image/png", png}},
                                                 {"/moved", {"", "", "/a.png"}},
                                                 {"/css.png", {"image/png", png}}});
  ASSERT_TRUE(server.ready());
  LinkedPictures::Limits limits;
  limits.authorityFile = server.certificateFile();
  LinkedPictures pictures(limits);
  const std::string withPassword = "https://reader:pw123@" + server.url("/a.png").substr(8);
  const std::string html = "<!-- <img src=\"" + server.url("/comment.png") + "\"> --><noscript><img src=\"" +
                           server.url("/noscript.png") + "\"></noscript><style><!-- td { background: url(" +
                           server.url("/css.png") + ") } --></style><img src=\"" + server.url("/moved") +
                           "\"><img src=\"" + withPassword + "\">";
  pictures.embedding(html, "m1");

  // A style sheet's "<!--" hides nothing; a comment or a noscript block is never drawn.
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"/css.png", "/moved", "/a.png", "/a.png"}));
  const auto size = static_cast<std::int64_t>(png.size());
  // /a.png was requested twice, since the redirect and the address with a password count as
  // different addresses. The final address is filled for /moved alone, and the last record holds
  // its address without the user name and password.
  EXPECT_EQ(pictures.fetched(), (std::vector<LinkedPictures::Fetched>{
                                    {"m1", server.url("/css.png"), "", size, sha256Hex(png)},
                                    {"m1", server.url("/moved"), server.url("/a.png"), size, sha256Hex(png)},
                                    {"m1", server.url("/a.png"), "", size, sha256Hex(png)}}));
  const std::string journal = LinkedPictures::journalText(pictures.fetched());
  EXPECT_NE(journal.find("\"final_address\":\"" + server.url("/a.png") + "\""), std::string::npos) << journal;
  EXPECT_EQ(journal.find("pw123"), std::string::npos) << journal;
}

TEST(LinkedPictures, CancellingStopsTheTransferUnderWayAndStartsNoOther) {
  testing::ScratchFolder scratch;
  testing::LoopbackHTTPS server(scratch.path(), {{"/hangs.png", {"image/png", "", "", true}}});
  ASSERT_TRUE(server.ready());
  LinkedPictures::Limits limits;
  limits.authorityFile = server.certificateFile();
  // Long enough that a quick return can come from the cancellation alone, not from the request
  // running out of time.
  limits.requestTime = std::chrono::milliseconds(30000);
  CancellationToken cancel;
  LinkedPictures pictures(limits, cancel);
  const std::string html = "<img src=\"" + server.url("/hangs.png") + "\"><img src=\"" + server.url("/next.png") + "\">";

  // The 300 ms let the request reach the server first; cancelled any earlier, /hangs.png might be
  // missing from server.requests(). No fatal assertion may stand between here and join(), because
  // destroying a thread object that is still joinable ends the process.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel.cancel();
  });
  const auto started = std::chrono::steady_clock::now();
  pictures.embedding(html, "m1");
  const auto took = std::chrono::steady_clock::now() - started;
  stopper.join();
  // The token stays cancelled, so a later message causes no request at all, yet its addresses are
  // still recorded as failed under its own name.
  pictures.embedding(html, "m2");

  // Far below the 30 seconds the hanging server would otherwise be given.
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/hangs.png"});
  const std::string cancelled = "not fetched: the export was cancelled";
  EXPECT_EQ(pictures.failed(), (std::vector<LinkedPictures::Failed>{{"m1", server.url("/hangs.png"), cancelled},
                                                                    {"m1", server.url("/next.png"), cancelled},
                                                                    {"m2", server.url("/hangs.png"), cancelled},
                                                                    {"m2", server.url("/next.png"), cancelled}}));
}

// A hostile message decides the addresses and how many there are: the journal keeps the
// first characters of each and counts the records past its bound, so the entry stays small.
TEST(LinkedPictures, TheJournalKeepsABoundedRecordOfWhatAMessageNames) {
  const std::string message(64, 'a');
  const std::string address = "https://example.org/" + std::string(10 << 20, 'x');
  std::vector<LinkedPictures::Failed> failed(LinkedPictures::journalledRecords + 5,
                                             LinkedPictures::Failed{message, "https://example.org/a", "HTTP 404"});
  // The address of 20 + 10,485,760 characters also sits inside the reason, as an error text may
  // quote it, so both fields need their own cut.
  failed[0] = {message, address, "could not reach " + address};
  const auto list = nlohmann::json::parse(LinkedPictures::journalText(failed));
  ASSERT_EQ(list.size(), LinkedPictures::journalledRecords + 1);
  EXPECT_EQ(list[0]["address"], address.substr(0, LinkedPictures::journalledCharacters));
  EXPECT_EQ(list[0]["reason"].get<std::string>().size(), LinkedPictures::journalledCharacters);
  EXPECT_EQ(list.back(), nlohmann::json({{"more", 5}}));
  // The message and the hash take 64 characters each, 128 of the 1500, so both addresses of over
  // 10 million characters must fit into the rest.
  const std::vector<LinkedPictures::Fetched> fetched{{message, address, address, 7, std::string(64, 'b')}};
  // The address and where its redirect led, each cut to its bound.
  EXPECT_LT(LinkedPictures::journalText(fetched).size(), 1500u);
}

}  // namespace
}  // namespace vb
