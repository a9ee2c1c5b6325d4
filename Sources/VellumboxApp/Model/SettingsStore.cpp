/*
 * Moves typed preference values between the application and a QSettings object whose file is read
 * and written through two JSON functions registered here. Both constructors finish by restricting
 * the file and its folder to the owner. From then on each access to the QSettings object holds the
 * mutex, as the value conversions depend on nothing shared. Destruction goes through sync(), so
 * changes still pending reach the file.
 */
#include "VellumboxApp/Model/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Branding.h"

namespace vb {

namespace {

// Returning false makes QSettings report a format error, and `map` is then left untouched. A root
// that is valid JSON but no object, such as an array, counts as unreadable too.
bool readJSON(QIODevice& device, QSettings::SettingsMap& map) {
  const QByteArray bytes = device.readAll();
  if (bytes.trimmed().isEmpty()) return true;  // a new, empty file
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  map = document.object().toVariantMap();
  return true;
}

bool writeJSON(QIODevice& device, const QSettings::SettingsMap& map) {
  return device.write(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented)) >= 0;
}

// The file names the archives opened lately: only its owner may read it or list its
// folder. An empty file made first with mode 0600 keeps that mode when QSettings replaces it.
void keepPrivate(const QString& file) {
  const QFileInfo info(file);
  QDir().mkpath(info.absolutePath());
  QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray path = QFile::encodeName(file);
  // Without O_TRUNC an existing file keeps its contents. The mode given here counts only for a
  // file this call creates, so the chmod after it covers one that was there before.
  if (const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); fd >= 0) ::close(fd);
  ::chmod(path.constData(), 0600);
}

// Registered once for the process: each registerFormat call uses up another of the few custom
// formats QSettings has.
QSettings::Format jsonFormat() {
  static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJSON, writeJSON);
  return format;
}

}  // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(jsonFormat(), QSettings::UserScope, QStringLiteral("Brackenfield"),
                                            qtext(Branding::productName))) {
  keepPrivate(settings_->fileName());
}

SettingsStore::SettingsStore(const QString& file) : settings_(std::make_unique<QSettings>(file, jsonFormat())) {
  keepPrivate(settings_->fileName());
}

SettingsStore::~SettingsStore() { sync(); }

std::optional<PreferenceValue> SettingsStore::value(const std::string& key) const {
  std::lock_guard guard(mutex_);
  const QVariant stored = settings_->value(qtext(key));
  switch (stored.typeId()) {
    case QMetaType::Bool: return stored.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return static_cast<std::int64_t>(stored.toLongLong());
    case QMetaType::Double: return stored.toDouble();
    case QMetaType::QString: return utf8(stored.toString());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
      std::vector<std::string> texts;
      for (const QVariant& item : stored.toList()) {
        // One entry that is no text empties the whole answer: ["a", 3] gives an empty list, not
        // {"a"} and not nullopt.
        if (item.typeId() != QMetaType::QString) return std::vector<std::string>{};
        texts.push_back(utf8(item.toString()));
      }
      return texts;
    }
    // A missing key arrives as an invalid QVariant and ends here, like a null or a nested object.
    default: return std::nullopt;
  }
}

void SettingsStore::setValue(const std::string& key, const PreferenceValue& value) {
  QVariant variant = std::visit(
      [](const auto& v) -> QVariant {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return qtext(v);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          QStringList list;
          for (const std::string& item : v) list << qtext(item);
          return list;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          // std::int64_t is `long` on some platforms, and a QVariant made from that would have a
          // type value() does not list. As qlonglong it matches the LongLong case there.
          return QVariant::fromValue(static_cast<qlonglong>(v));
        } else {
          return QVariant::fromValue(v);
        }
      },
      value);
  std::lock_guard guard(mutex_);
  settings_->setValue(qtext(key), variant);
}

void SettingsStore::remove(const std::string& key) {
  std::lock_guard guard(mutex_);
  settings_->remove(qtext(key));
}

void SettingsStore::sync() {
  std::lock_guard guard(mutex_);
  // Writing may put a new file in place of the old one, so the mode is set after it.
  settings_->sync();
  ::chmod(QFile::encodeName(settings_->fileName()).constData(), 0600);
}

QString SettingsStore::fileName() const {
  std::lock_guard guard(mutex_);
  return settings_->fileName();
}

}  // namespace vb
