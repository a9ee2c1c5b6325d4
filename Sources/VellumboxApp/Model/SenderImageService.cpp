/*
 * Answers requests for a sender's picture from memory or disk and starts a background lookup when
 * neither knows the address, so an unknown sender's first request comes back empty. A lookup is a
 * chain of callbacks: the Gravatar download, then, if it brought no bytes, the BIMI record and the
 * logo it names. An empty byte array stands for no picture, whatever the reason, and the chain
 * ends in store(), which fills the caches and clears the in-flight mark. The sets have no lock:
 * all but the DNS question stays on the main thread.
 */
#include "VellumboxApp/Model/SenderImageService.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "SyncEngine/Unattended/DNSQuery.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/SenderImageRules.h"

namespace vb {

namespace {

// Pictures are fetched without cookies: asking about a correspondent must not also say who asks.
class NoCookies final : public QNetworkCookieJar {
 public:
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

std::optional<QImage> decoded(QIODevice& device) {
  QImageReader reader(&device);
  // store() keeps the bytes as they came under a .png name, so the name does not tell the format;
  // a JPEG is recognised by its content.
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image;
}

std::optional<QImage> decoded(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  return decoded(buffer);
}

// Seconds since the file's content changed; nothing when it is missing.
std::optional<double> age(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.lastModified().isValid()) return std::nullopt;
  // A file changed 90,500 ms ago gives 90.5; one dated in the future gives a negative age.
  return static_cast<double>(info.lastModified().msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
}

}  // namespace

SenderImageService::Options::Options() : maximumBytes(senderimage::maximumBytes) {}

// Never deleted, so no destructor touches Qt objects while the process is shutting down.
SenderImageService& SenderImageService::shared() {
  static SenderImageService* service = new SenderImageService();
  return *service;
}

std::optional<QImage> senderImage(const ReadingModel& model, const QString& address) {
  return SenderImageService::shared().image(address, model.effectiveImagePolicy());
}

SenderImageService::SenderImageService(Options options)
    : options_(std::move(options)), lifetime_(std::make_unique<QObject>()) {}

// Members go in reverse order of declaration: lifetime_ before network_. Replies that end while
// the network manager is torn down therefore find no receiver and cannot call store() on a
// half-destroyed service.
SenderImageService::~SenderImageService() = default;

QString SenderImageService::cacheFolder() const {
  if (cacheFolder_.isEmpty()) {
    cacheFolder_ = options_.cacheFolder;
    if (cacheFolder_.isEmpty()) {
      QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
      if (base.isEmpty()) base = QDir::tempPath();
      cacheFolder_ = base + QLatin1Char('/') + QString::fromLatin1(senderimage::cacheSubfolder);
    }
    // A folder that cannot be made leaves the service working from memory. Its file names
    // are digests of correspondents' addresses: nobody but the owner may list it.
    QDir().mkpath(cacheFolder_);
    QFile::setPermissions(cacheFolder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  return cacheFolder_;
}

std::optional<QImage> SenderImageService::image(const QString& address, const SenderImagePolicy& policy) {
  // Remote content alone allows no picture lookup: a policy without either source asks
  // nobody and records nothing.
  if (!policy.gravatarEnabled && !policy.bimiEnabled) return std::nullopt;
  const QString key = qtext(senderimage::key(utf8(address)));
  // Both in-memory answers last as long as the service: the disk lifetimes are not checked again
  // here.
  if (auto found = memory_.constFind(key); found != memory_.constEnd()) return *found;
  if (misses_.contains(key)) return std::nullopt;
  QImage picture;
  switch (readCache(key, picture)) {
    case DiskAnswer::picture:
      memory_.insert(key, picture);
      return picture;
    case DiskAnswer::absence:
      misses_.insert(key);
      return std::nullopt;
    case DiskAnswer::nothing:
      // A lookup can end before fetch() returns, for instance when BIMI alone is allowed and the
      // address has no usable domain; the answer is still read at the next call.
      fetch(address, key, policy);
      return std::nullopt;
  }
  return std::nullopt;
}

SenderImageService::DiskAnswer SenderImageService::readCache(const QString& key, QImage& picture) const {
  const QString base = cacheFolder() + QLatin1Char('/') + key;
  const QString picturePath = base + QStringLiteral(".png");
  // A picture that is too old, unreadable or does not decode is passed over rather than deleted,
  // and the absence marker gets its turn. An expired .png beside a fresh .none thus answers
  // absence.
  if (const auto seconds = age(picturePath); seconds && senderimage::isFresh(*seconds, senderimage::hitLifetimeSeconds)) {
    QFile file(picturePath);
    if (file.open(QIODevice::ReadOnly))
      if (auto image = decoded(file)) {
        picture = *image;
        return DiskAnswer::picture;
      }
  }
  if (const auto seconds = age(base + QStringLiteral(".none"));
      seconds && senderimage::isFresh(*seconds, senderimage::missLifetimeSeconds))
    return DiskAnswer::absence;
  return DiskAnswer::nothing;
}

void SenderImageService::fetch(const QString& address, const QString& key, const SenderImagePolicy& policy) {
  if (inFlight_.contains(key)) return;
  // Marked before any step starts, because a step may reach store() synchronously and store()
  // removes the mark. Each path through the chain must call its callback, or the mark stays and no
  // further lookup of this address starts.
  inFlight_.insert(key);
  auto finish = [this, key](const QByteArray& data) { store(key, data); };
  auto tryBIMI = [this, address, policy, finish](const QByteArray& data) {
    if (!data.isEmpty() || !policy.bimiEnabled) {
      finish(data);
      return;
    }
    askBIMI(address, finish);
  };
  if (policy.gravatarEnabled)
    download(QStringLiteral("https://") + options_.gravatarAuthority +
                 qtext(senderimage::gravatarPathAndQuery(utf8(address))),
             tryBIMI);
  else
    tryBIMI({});
}

void SenderImageService::askBIMI(const QString& address, std::function<void(QByteArray)> done) {
  const auto domain = senderimage::domain(utf8(address));
  if (!domain || !senderimage::isLookupDomain(*domain)) {
    done({});
    return;
  }
  const std::string name = "default._bimi." + *domain;
  const std::string servers = options_.dnsServers;
  const double timeout = options_.dnsTimeoutSeconds;
  // The worker gets copies and touches no member. The hand-back is tied to lifetime_, so it does
  // not run once the service is gone.
  runInBackground(
      *QThreadPool::globalInstance(), lifetime_.get(), [name, servers, timeout] { return DNSQuery::txt(name, timeout, servers); },
      [this, done = std::move(done)](const BackgroundOutcome<std::optional<std::string>>& outcome) {
        const auto logo = outcome.succeeded() && *outcome.value ? senderimage::bimiLogoAddress(**outcome.value)
                                                               : std::nullopt;
        if (!logo) {
          done({});
          return;
        }
        download(qtext(*logo), done);
      });
}

void SenderImageService::download(const QString& address, std::function<void(QByteArray)> done) {
  const QUrl url(address, QUrl::StrictMode);
  // The address may come from a domain's own DNS record, so it is checked before any request:
  // strict parsing, https and a host are required.
  if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
    done({});
    return;
  }
  if (!network_) {
    network_ = std::make_unique<QNetworkAccessManager>();
    network_->setCookieJar(new NoCookies);
  }
  QNetworkRequest request(url);
  request.setRawHeader("Accept", "image/*");
  // Pictures often sit behind a redirect to a content server; never one to plain http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // With the limit at 3, a fourth redirect ends the reply with an error, which counts as no
  // picture.
  request.setMaximumRedirectsAllowed(Options::maximumRedirects);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setTransferTimeout(options_.transferTimeoutMilliseconds);
  if (!options_.extraAuthorities.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(options_.extraAuthorities);
    request.setSslConfiguration(tls);
  }
  QNetworkReply* reply = network_->get(request);
  // The transfer time-out waits for each next byte of each answer; the whole chain of
  // answers gets the same time at most.
  QTimer::singleShot(options_.transferTimeoutMilliseconds, reply, [reply] { reply->abort(); });
  const std::int64_t limit = options_.maximumBytes;
  // A body over the limit is dropped as soon as it shows, not after it has all arrived.
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
    // An unknown length is reported as -1 and never exceeds the limit; the count of received bytes
    // catches that case.
    if (received > limit || total > limit) reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, lifetime_.get(), [reply, limit, done = std::move(done)] {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray body;
    // An aborted reply carries an error and so yields an empty body.
    if (reply->error() == QNetworkReply::NoError && status == 200) body = reply->readAll();
    done(body.size() <= limit ? body : QByteArray());
  });
}

void SenderImageService::store(const QString& key, const QByteArray& data) {
  inFlight_.remove(key);
  const QString base = cacheFolder() + QLatin1Char('/') + key;
  const auto picture = data.isEmpty() ? std::nullopt : decoded(data);
  // Write failures leave the answer in memory only; the files are the owner's alone.
  constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  if (picture) {
    memory_.insert(key, *picture);
    // QSaveFile writes beside the target and renames on commit, so readCache() meets either the
    // old file or the complete new one. Without commit the target stays untouched.
    QSaveFile file(base + QStringLiteral(".png"));
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(ownerOnly) && file.write(data) == data.size())
      file.commit();
  } else {
    misses_.insert(key);
    // The marker is empty: its existence and modification time are all that readCache() looks at.
    QSaveFile file(base + QStringLiteral(".none"));
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(ownerOnly)) file.commit();
  }
}

}  // namespace vb
