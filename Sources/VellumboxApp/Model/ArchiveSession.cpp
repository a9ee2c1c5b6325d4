#include "VellumboxApp/Model/ArchiveSession.h"

#include <exception>
#include <string>
#include <utility>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/Log.h"
#include "VellumboxApp/Model/MainThread.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

namespace {

template <class Value, class Read>
void readInto(Value& value, const char* what, Read read) {
  try {
    value = read();
  } catch (const std::exception& error) {
    log::error("app", std::string("Reading ") + what + " failed: " + error.what());
  }
}

}  // namespace

ArchiveSession::Readers ArchiveSession::Readers::of(MailArchive& archive) {
  return Readers{std::make_shared<const ArchiveReader>(archive), std::make_shared<const ArchiveReader>(archive)};
}

ArchiveSession::Settings ArchiveSession::Settings::readFrom(const MailArchive& archive, const ArchiveReader& reader) {
  const Catalog& catalog = reader.catalog();
  const auto stored = [&](const char* key) { return qtext(catalog.metaValue(key).value_or("")); };
  Settings settings;
  settings.manifest = archive.manifest();
  settings.folder = archive.folder();
  readInto(settings.imagePolicy, "the sender-picture policy", [&] { return MailArchive::senderImagePolicy(catalog); });
  readInto(settings.schedule, "the collection schedule", [&] { return MailArchive::syncSchedule(catalog); });
  readInto(settings.duplicateCopyPath, "the duplicate copy", [&] { return stored("duplicate_copy_path"); });
  readInto(settings.secondCopyLocation, "the second copy", [&] { return stored("second_copy_location"); });
  readInto(settings.procedureDocument, "the procedure", [&] { return stored("verfahrensdokumentation"); });
  return settings;
}

ArchiveSession::ArchiveSession(std::shared_ptr<MailArchive> archive, Readers readers, Settings settings)
    : archive_(std::move(archive)), readers_(std::move(readers)), settings_(std::move(settings)) {}

ArchiveSession::~ArchiveSession() { readers_ = Readers{}; }

void ArchiveSession::renewReaders(Readers readers) {
  expectMainThread(*this);
  readers_ = std::move(readers);
  emit readersRenewed();
}

void ArchiveSession::setSettings(Settings settings) {
  expectMainThread(*this);
  settings_ = std::move(settings);
  emit settingsChanged();
}

void ArchiveSession::setHolds(std::vector<LegalHold> holds) {
  expectMainThread(*this);
  holds_ = std::move(holds);
  emit holdsChanged();
}

void ArchiveSession::setTags(std::vector<ArchiveTag> tags) {
  expectMainThread(*this);
  tags_ = std::move(tags);
  emit tagsChanged();
}

}  // namespace vb
