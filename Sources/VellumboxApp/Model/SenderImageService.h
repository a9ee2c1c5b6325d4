#pragma once
// Small pictures of senders: the one a sender registered with Gravatar for the address, or
// the logo a sender's domain publishes through BIMI. Answers at once from its caches (in
// memory for the process, on disk under the user's cache folder across launches) and looks
// a missing one up in the background only when the policy in force allows it; the picture
// is then there at the next request. Absences are cached too, so a correspondent is asked
// about at most once a week.
//
// Downloads are https only, follow no redirect, stop at 512 KiB and time out after six
// seconds; a BIMI logo is fetched only from the address the domain's own record names, and
// only for a domain that can be a DNS name. Everything runs on the main thread apart from
// the DNS question.
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSslCertificate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ArchiveStore/Search/SenderImagePolicy.h"

class QNetworkAccessManager;

namespace vb {

class ReadingModel;

class SenderImageService {
 public:
  struct Options {
    // host[:port] of Gravatar's avatar service.
    QString gravatarAuthority = QStringLiteral("gravatar.com");
    // Name servers for the BIMI record as c-ares reads them; empty: the system's.
    std::string dnsServers;
    // Empty: "ch.brackenfield.vellumbox/sender-images" under $XDG_CACHE_HOME (or ~/.cache),
    // else under the temporary folder.
    QString cacheFolder;
    // Trusted besides the system's authorities (a test's loopback server).
    QList<QSslCertificate> extraAuthorities;
    // Bounds of one download, redirects included: the bytes of its answer, and its time.
    std::int64_t maximumBytes;
    int transferTimeoutMilliseconds = 6000;
    // Redirects followed, each to an https address only.
    static constexpr int maximumRedirects = 3;
    double dnsTimeoutSeconds = 4;
    Options();
  };

  static SenderImageService& shared();
  explicit SenderImageService(Options options = {});
  ~SenderImageService();
  SenderImageService(const SenderImageService&) = delete;
  SenderImageService& operator=(const SenderImageService&) = delete;

  // The picture of `address`, or none. With neither Gravatar nor BIMI allowed, none at
  // once: no cache is read or written and nothing is asked. Main thread only.
  std::optional<QImage> image(const QString& address, const SenderImagePolicy& policy);

  // How many lookups are running.
  int lookupsRunning() const { return static_cast<int>(inFlight_.size()); }
  QString cacheFolder() const;

 private:
  enum class DiskAnswer { picture, absence, nothing };
  DiskAnswer readCache(const QString& key, QImage& picture) const;
  void fetch(const QString& address, const QString& key, const SenderImagePolicy& policy);
  void askBIMI(const QString& address, std::function<void(QByteArray)> done);
  void download(const QString& url, std::function<void(QByteArray)> done);
  void store(const QString& key, const QByteArray& data);

  Options options_;
  std::unique_ptr<QNetworkAccessManager> network_;
  // Ends the DNS hand-backs when the service goes.
  std::unique_ptr<QObject> lifetime_;
  QHash<QString, QImage> memory_;
  QSet<QString> misses_;
  QSet<QString> inFlight_;
  mutable QString cacheFolder_;
};

// The picture of a sender as the window's archive and the settings allow it
// (effectiveImagePolicy), from the shared service. Main thread only.
std::optional<QImage> senderImage(const ReadingModel& model, const QString& address);

}  // namespace vb
