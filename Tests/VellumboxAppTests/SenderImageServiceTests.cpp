/*
 * Runs sender picture lookups end to end against an HTTPS server and a DNS server started by the
 * tests. A fixture test fills the server's table or the DNS zones and asks for an address; the
 * first call only starts a lookup, so the test runs the event loop until lookupsRunning() is zero
 * and asks again. It then compares the answer with the requests received and the files in the
 * cache folder. A second service built from the same options plays the next process, sharing the
 * disk cache but no memory. The last two tests check the address rules and the default cache
 * folder without any lookup.
 */
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "Foundation/FileIO.h"
#include "Support/FakeDNS.h"
#include "Support/RunCommand.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/SenderImageRules.h"
#include "VellumboxApp/Model/SenderImageService.h"

namespace vb {
namespace {

// The side length tells pictures apart in the checks: 8 by default, 16 for the brand logo.
QByteArray pngBytes(int side = 8) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// An HTTPS server on 127.0.0.1 with a certificate made here, answering each path from a
// table and remembering every request it was sent.
class PictureServer {
 public:
  // extraHeaders goes into the reply unchanged between Content-Length and Connection, so each
  // header in it must end with its own \r\n.
  struct Response {
    int status = 200;
    QByteArray body;
    QByteArray extraHeaders;
  };
  // Keyed by the target as it stands in the request line, query included. It is searched when a
  // request arrives, so entries may be added after the service is made; a target without an entry
  // gets a 404.
  std::map<QByteArray, Response> responses;
  QList<QByteArray> requests;  // request lines and headers, as received

  PictureServer() {
    const std::string key = folder_.file("key.pem").string();
    const std::string certificate = folder_.file("certificate.pem").string();
    // -nodes leaves the key unencrypted, so it loads below without a passphrase. The
    // subjectAltName entry makes the certificate match the bare IP address that the service
    // connects to. It is self-signed, so clients accept it only when it is handed to them as an
    // authority.
    const int status = testing::runCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                           " -addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" +
                                           certificate + "' 2>/dev/null");
    EXPECT_EQ(status, 0) << "openssl could not make the test certificate";
    certificate_ = QSslCertificate(QByteArray::fromStdString(fileio::readFile(certificate)));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate_);
    configuration.setPrivateKey(QSslKey(QByteArray::fromStdString(fileio::readFile(key)), QSsl::Rsa));
    server_.setSslConfiguration(configuration);
    // Several connections may be queued by the time the signal is handled, so the loop drains them
    // all.
    QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
    // Port 0 lets the system pick a free port, which is why authority() reads the port back from
    // the server.
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
  }

  QString authority() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
  QSslCertificate certificate() const { return certificate_; }

 private:
  // Answers one request per connection. The headers can arrive in several pieces, so they gather
  // in a shared buffer that lives as long as the lambda, and nothing is sent before the blank line
  // that ends them.
  void serve(QTcpSocket* socket) {
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
      received->append(socket->readAll());
      if (!received->contains("\r\n\r\n")) return;
      requests << *received;
      // "GET /round HTTP/1.1" splits at its spaces and part 1 is "/round". value() gives an empty
      // path for a malformed line, where indexing would run past the end.
      const QByteArray path = received->left(received->indexOf("\r\n")).split(' ').value(1);
      const auto found = responses.find(path);
      const Response response = found == responses.end() ? Response{404, "not here", {}} : found->second;
      socket->write("HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\nContent-Length: " +
                    QByteArray::number(response.body.size()) + "\r\n" + response.extraHeaders +
                    "Connection: close\r\n\r\n" + response.body);
      // Closes only after the reply has been written out; the disconnected handler below then
      // frees the socket.
      socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }

  testing::ScratchFolder folder_{"picture-server"};
  QSslCertificate certificate_;
  QSslServer server_;
};

SenderImagePolicy allowing(bool gravatar, bool bimi) {
  SenderImagePolicy policy;
  policy.gravatarEnabled = gravatar;
  policy.bimiEnabled = bimi;
  return policy;
}

// Each test gets a new fixture, so the cache folder, the response table and the DNS zones start
// empty every time.
class SenderImageServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dns.start();
    options.gravatarAuthority = server.authority();
    options.dnsServers = dns.servers();
    // A subfolder that does not exist yet, so a test can tell whether the service created it.
    options.cacheFolder = qtext(cache.path().string()) + QStringLiteral("/sender-images");
    options.extraAuthorities = {server.certificate()};
    // Kept well below the 15 seconds that the tests wait for a lookup to end.
    options.dnsTimeoutSeconds = 2;
  }

  // The picture once the lookup the first request started has ended.
  std::optional<QImage> lookedUp(SenderImageService& service, const QString& address, const SenderImagePolicy& policy) {
    // Nothing may be cached for the address yet, or this first call would already return a
    // picture. The wait below also runs the event loop that PictureServer answers from.
    EXPECT_FALSE(service.image(address, policy));
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.lookupsRunning() == 0; }, 15000));
    return service.image(address, policy);
  }

  // A lookup leaves its result under the address's key: ".png" holds a picture, ".none" records
  // that there is none.
  QString cacheFile(const QString& address, const char* suffix) const {
    return options.cacheFolder + QLatin1Char('/') + qtext(senderimage::key(utf8(address))) + QLatin1String(suffix);
  }

  QByteArray gravatarPath(const QString& address) const {
    return QByteArray::fromStdString(senderimage::gravatarPathAndQuery(utf8(address)));
  }

  testing::ScratchFolder cache{"sender-images"};
  PictureServer server;
  testing::FakeDNS dns;
  SenderImageService::Options options;
};

TEST_F(SenderImageServiceTest, WithInternetAccessOffNothingIsAskedAndNothingCached) {
  // A picture is ready, so a lookup made against the policy would find something and show up in
  // the counts below.
  server.responses[gravatarPath(QStringLiteral("anna@example.com"))] = {200, pngBytes(), {}};
  SenderImageService service(options);
  // Allowing remote content does not by itself allow sender pictures.
  SenderImagePolicy remoteContentOnly;
  remoteContentOnly.remoteContentEnabled = true;
  for (const SenderImagePolicy& policy : {SenderImagePolicy::defaultPolicy(), remoteContentOnly}) {
    EXPECT_FALSE(service.image(QStringLiteral("anna@example.com"), policy));
    EXPECT_EQ(service.lookupsRunning(), 0);
  }
  EXPECT_TRUE(server.requests.isEmpty());
  EXPECT_EQ(dns.questions.load(), 0);
  EXPECT_FALSE(QDir(options.cacheFolder).exists());
}

TEST_F(SenderImageServiceTest, AGravatarPictureIsFetchedOnceThenServedFromMemoryAndDisk) {
  const QByteArray picture = pngBytes();
  server.responses[gravatarPath(QStringLiteral("anna@example.com"))] = {200, picture, {}};
  SenderImageService service(options);
  // Differs from the plain address only in case and surrounding blanks, so both must share one
  // key, one lookup and one file.
  const QString written = QStringLiteral(" Anna@Example.COM\t");
  EXPECT_FALSE(service.image(written, allowing(true, false)));
  EXPECT_FALSE(service.image(QStringLiteral("anna@example.com"), allowing(true, false)));  // the same lookup
  EXPECT_EQ(service.lookupsRunning(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return service.lookupsRunning() == 0; }, 15000));
  const auto shown = service.image(written, allowing(true, false));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->size(), QSize(8, 8));
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(server.requests.front().startsWith("GET " + gravatarPath(QStringLiteral("anna@example.com")) + " HTTP/1.1"));
  EXPECT_TRUE(server.requests.front().toLower().contains("\r\naccept: image/*\r\n"));
  EXPECT_FALSE(server.requests.front().toLower().contains("cookie"));
  QFile stored(cacheFile(QStringLiteral("anna@example.com"), ".png"));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  // The file holds the bytes as received, not a picture encoded again.
  EXPECT_EQ(stored.readAll(), picture);

  // This service has no memory of the first, so a picture on its first call can only come from
  // disk.
  SenderImageService afterRestart(options);
  EXPECT_TRUE(afterRestart.image(QStringLiteral("anna@example.com"), allowing(true, false)));
  EXPECT_EQ(afterRestart.lookupsRunning(), 0);
  EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(SenderImageServiceTest, RefusedAnswersAreCachedAsAbsences) {
  const QByteArray picture = pngBytes();
  QByteArray exactlyAtLimit = picture;
  // Zero bytes after the end of a PNG do not stop it from decoding. A 200-byte picture gets
  // maximumBytes - 200 of them and lands exactly on the limit; the "!" added elsewhere makes it
  // one byte too long.
  exactlyAtLimit.append(QByteArray(senderimage::maximumBytes - picture.size(), '\0'));
  server.responses["/picture.png"] = {200, picture, {}};
  server.responses["/big.png"] = {200, exactlyAtLimit + "!", {}};
  // A redirect to plain http, and one that goes round in circles.
  server.responses["/insecure"] = {302, {}, "Location: http://" + server.authority().toLatin1() + "/picture.png\r\n"};
  server.responses["/round"] = {302, {}, "Location: /round\r\n"};
  struct Case {
    const char* address;
    PictureServer::Response response;
    bool picture;
  };
  // Each case has its own address, hence its own key and an empty cache. The 404 carries a valid
  // picture, so only its status can refuse it, and the HTML answer has status 200, so only
  // decoding can. The http case goes through /insecure first, which puts the forbidden step after
  // an allowed redirect.
  const Case cases[] = {
      {"at-limit@example.com", {200, exactlyAtLimit, {}}, true},
      {"over-limit@example.com", {200, exactlyAtLimit + "!", {}}, false},
      {"redirected@example.com", {302, {}, "Location: /picture.png\r\n"}, true},
      {"redirected-to-big@example.com", {301, {}, "Location: /big.png\r\n"}, false},
      {"redirected-to-http@example.com", {302, {}, "Location: /insecure\r\n"}, false},
      {"redirected-in-circles@example.com", {307, {}, "Location: /round\r\n"}, false},
      {"not-found@example.com", {404, picture, {}}, false},
      {"not-a-picture@example.com", {200, "<html>hello</html>", {}}, false},
  };
  SenderImageService service(options);
  for (const Case& c : cases) {
    const QString address = QString::fromLatin1(c.address);
    server.responses[gravatarPath(address)] = c.response;
    EXPECT_EQ(lookedUp(service, address, allowing(true, false)).has_value(), c.picture) << c.address;
    EXPECT_EQ(QFile::exists(cacheFile(address, ".png")), c.picture) << c.address;
    EXPECT_EQ(QFile::exists(cacheFile(address, ".none")), !c.picture) << c.address;
    // Named after a correspondent's address: the owner's alone, in a folder only the owner lists.
    const QFile::Permissions mode = QFile::permissions(cacheFile(address, c.picture ? ".png" : ".none"));
    // Qt also reports the current user's rights as the User flags, which are masked out here. Any
    // group or other right stays in the value and fails the comparison.
    EXPECT_EQ(mode & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << c.address;
  }
  EXPECT_EQ(QFile::permissions(options.cacheFolder) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The https redirect was followed once; the http one and the circle not past their limits.
  EXPECT_EQ(std::count_if(server.requests.begin(), server.requests.end(),
                          [](const QByteArray& request) { return request.startsWith("GET /picture.png"); }),
            1);
  // The avatar request is answered with a redirect, so each /round request is one redirect
  // followed. With a limit of 3 there would be three of them, and the third answer would not be
  // followed.
  EXPECT_EQ(std::count_if(server.requests.begin(), server.requests.end(),
                          [](const QByteArray& request) { return request.startsWith("GET /round"); }),
            SenderImageService::Options::maximumRedirects);
  // An absence on disk is not asked about again by the next process.
  const int asked = server.requests.size();
  SenderImageService afterRestart(options);
  EXPECT_FALSE(afterRestart.image(QStringLiteral("not-found@example.com"), allowing(true, false)));
  EXPECT_EQ(afterRestart.lookupsRunning(), 0);
  EXPECT_EQ(server.requests.size(), asked);
}

// Each step uses a new service, so the answer depends on the files and not on what an earlier
// service remembers.
TEST_F(SenderImageServiceTest, CachedAnswersAgeOut) {
  const QString address = QStringLiteral("aged@example.com");
  QDir().mkpath(options.cacheFolder);
  const auto writeAged = [&](const char* suffix, const QByteArray& bytes, qint64 seconds) {
    QFile file(cacheFile(address, suffix));
    // A failed ASSERT leaves only this lambda; the test itself carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();  // else closing writes again and the time is now
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
  };
  const qint64 hit = static_cast<qint64>(senderimage::hitLifetimeSeconds);
  const qint64 miss = static_cast<qint64>(senderimage::missLifetimeSeconds);

  writeAged(".png", pngBytes(), hit - 60);
  EXPECT_TRUE(SenderImageService(options).image(address, allowing(true, false)));
  // Both files now exist: a picture that has reached its lifetime and an absence with a minute
  // left. The absence must win, and without a new lookup.
  writeAged(".png", pngBytes(), hit);
  writeAged(".none", {}, miss - 60);
  SenderImageService absence(options);
  EXPECT_FALSE(absence.image(address, allowing(true, false)));
  EXPECT_EQ(absence.lookupsRunning(), 0);
  // Fresh by age but undecodable, so it must not count as a picture.
  writeAged(".png", "not a picture", 0);
  EXPECT_FALSE(SenderImageService(options).image(address, allowing(true, false)));
  // With the absence expired too, nothing on disk settles the question and a lookup has to start.
  writeAged(".none", {}, miss);
  SenderImageService stale(options);
  EXPECT_FALSE(stale.image(address, allowing(true, false)));
  EXPECT_EQ(stale.lookupsRunning(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return stale.lookupsRunning() == 0; }, 15000));
}

TEST_F(SenderImageServiceTest, ABrandLogoComesOnlyFromTheHttpsAddressItsDomainPublishes) {
  const QByteArray logo = pngBytes(16);
  server.responses["/logo.svg"] = {200, logo, {}};  // decoded by content, whatever its name says
  const QString https = QStringLiteral("https://") + server.authority() + QStringLiteral("/logo.svg");
  dns.zones["default._bimi.brand.example"] = {testing::FakeDNS::txt({"v=BIMI1; L=" + utf8(https), "; a=;"})};
  dns.zones["default._bimi.plain.example"] = {
      testing::FakeDNS::txt({"v=BIMI1; l=http://" + utf8(server.authority()) + "/logo.svg"})};
  // The blank after "l=" is enough for the address to be refused.
  dns.zones["default._bimi.spaced.example"] = {testing::FakeDNS::txt({"v=BIMI1; l= " + utf8(https)})};
  SenderImageService service(options);

  const auto brand = lookedUp(service, QStringLiteral("news@brand.example"), allowing(true, true));
  ASSERT_TRUE(brand);
  EXPECT_EQ(brand->size(), QSize(16, 16));
  // Gravatar is asked first and had nothing.
  ASSERT_EQ(server.requests.size(), 2);
  EXPECT_TRUE(server.requests[0].startsWith("GET /avatar/"));
  EXPECT_TRUE(server.requests[1].startsWith("GET /logo.svg "));

  for (const char* refused : {"news@plain.example", "news@spaced.example", "news@unknown.example"})
    EXPECT_FALSE(lookedUp(service, QString::fromLatin1(refused), allowing(false, true))) << refused;
  // Still the two requests of the brand lookup: Gravatar is off here and no refused record led to
  // a download.
  EXPECT_EQ(server.requests.size(), 2);

  // A domain that cannot be a DNS name is not asked about.
  const int questions = dns.questions.load();
  EXPECT_FALSE(lookedUp(service, QStringLiteral("news@bad domain.example"), allowing(false, true)));
  EXPECT_FALSE(lookedUp(service, QStringLiteral("@@"), allowing(false, true)));
  EXPECT_EQ(dns.questions.load(), questions);
}

TEST(SenderImageRules, KeysDomainsAndLogoAddresses) {
  EXPECT_EQ(senderimage::key(" Anna@Example.COM\t"), senderimage::key("anna@example.com"));
  // Spaces and tabs around an address are dropped, but a newline is not and gives a different key.
  EXPECT_NE(senderimage::key("anna@example.com\n"), senderimage::key("anna@example.com"));
  EXPECT_EQ(senderimage::key("anna@example.com").size(), 64u);
  // With nothing after the last @, the part before it is returned. Otherwise the domain is what
  // follows the last @, with its case kept.
  EXPECT_EQ(senderimage::domain("anna@"), "anna");
  EXPECT_EQ(senderimage::domain("a@b@Brand.Example"), "Brand.Example");
  EXPECT_EQ(senderimage::domain(""), std::nullopt);
  EXPECT_EQ(senderimage::bimiLogoAddress("v=BIMI1;l=https://x.example/l.svg;a="), "https://x.example/l.svg");
  EXPECT_EQ(senderimage::bimiLogoAddress("v=BIMI1; l=HTTPS://x.example/l.svg"), std::nullopt);
  EXPECT_EQ(senderimage::bimiLogoAddress("v=BIMI1; l=https:///path"), std::nullopt);
  EXPECT_EQ(senderimage::bimiLogoAddress("v=BIMI1; a=https://x.example/evidence.pem"), std::nullopt);
  EXPECT_EQ(senderimage::bimiLogoAddress(""), std::nullopt);
}

TEST(SenderImageServiceCache, LivesUnderTheUsersCacheFolder) {
  testing::ScratchFolder home{"xdg-cache"};
  // The variable belongs to the whole process, so it is put back at the end for later tests. A
  // null value means it was not set at all, which differs from being set to empty.
  const QByteArray before = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(home.path().string()));
  SenderImageService service;
  EXPECT_EQ(service.cacheFolder(), qtext(home.path().string()) + QStringLiteral("/ch.brackenfield.vellumbox/sender-images"));
  EXPECT_TRUE(QDir(service.cacheFolder()).exists());
  if (before.isNull())
    qunsetenv("XDG_CACHE_HOME");
  else
    qputenv("XDG_CACHE_HOME", before);
}

}  // namespace
}  // namespace vb
