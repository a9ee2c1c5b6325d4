/*
 * Holds one archive's shared state and keeps it current. A write arrives through announce, which
 * queues a reload where shared state is touched and signals the views. The reload reads the
 * settings on the session's pool and asks each concern model to reload. Results come back to the
 * main thread, where they are stored and signalled. Jobs hold their own references to archive and
 * reader, so renewing the readers or ending the session does not pull these from under a running
 * read.
 */
#include "VellumboxApp/Model/ArchiveSession.h"


#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include <QMetaObject>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/Log.h"
#include "VellumboxApp/Model/MainThread.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SessionAccounts.h"
#include "VellumboxApp/Model/SessionCompliance.h"
#include "VellumboxApp/Model/SessionOrganisation.h"

namespace vb {

namespace {

// How long a session that goes waits for its cancelled reads before it lets go of them.
constexpr std::chrono::milliseconds readsPatience{250};

// The assignment happens only once read has returned, so a read that throws leaves the value as it
// was, here the default, and the failure goes to the log.
template <class Value, class Read>
void readInto(Value& value, const char* what, Read read) {
  try {
    value = read();
  } catch (const std::exception& error) {
    log::error("app", std::string("Reading ") + what + " failed: " + error.what());
  }
}

}  // namespace

// Joins sets and flags, so several changes can wait as one without losing any: messages {1, 2} and
// {2, 3} become {1, 2, 3}, and a flag set in either stays set.
void ArchiveChange::merge(const ArchiveChange& other) {
  messages.insert(other.messages.begin(), other.messages.end());
  erased.insert(other.erased.begin(), other.erased.end());
  anyMessage = anyMessage || other.anyMessage;
  organisation = organisation || other.organisation;
  counts = counts || other.counts;
  notes = notes || other.notes;
}

ArchiveSession::Readers ArchiveSession::Readers::of(MailArchive& archive) {
  return Readers{std::make_shared<const ArchiveReader>(archive), std::make_shared<const ArchiveReader>(archive)};
}

ArchiveSession::Settings ArchiveSession::Settings::readFrom(const MailArchive& archive, const ArchiveReader& reader) {
  const Catalog& catalog = reader.catalog();
  // A key without a value reads as empty text, which the settings take to mean that none is
  // stored.
  const auto stored = [&](const char* key) { return qtext(catalog.metaValue(key).value_or("")); };
  Settings settings;
  settings.manifest = archive.manifest();
  settings.folder = archive.folder();
  // Each setting has a read of its own, so one that fails does not keep the next from being read.
  readInto(settings.imagePolicy, "the sender-picture policy", [&] { return MailArchive::senderImagePolicy(catalog); });
  readInto(settings.schedule, "the collection schedule", [&] { return MailArchive::syncSchedule(catalog); });
  readInto(settings.duplicateCopyPath, "the duplicate copy", [&] { return stored("duplicate_copy_path"); });
  readInto(settings.secondCopyLocation, "the second copy", [&] { return stored("second_copy_location"); });
  readInto(settings.procedureDocument, "the procedure", [&] { return stored("verfahrensdokumentation"); });
  if (std::optional<MailArchive::PolicyDisagreement> disagreement = archive.policyDisagreement())
    settings.journalledPolicy = disagreement->journalled;
  return settings;
}

// The models receive the session while it is still being built. Members are initialised in the
// order of their declaration, so archive, readers, settings, generations and pool already exist by
// then.
ArchiveSession::ArchiveSession(std::shared_ptr<MailArchive> archive, Readers readers, Settings settings)
    : archive_(std::move(archive)),
      readers_(std::move(readers)),
      settings_(std::move(settings)),
      threadPool_(std::make_unique<QThreadPool>()),
      organisation_(std::make_unique<SessionOrganisation>(*this)),
      compliance_(std::make_unique<SessionCompliance>(*this)),
      accounts_(std::make_unique<SessionAccounts>(*this)) {}

ArchiveSession::~ArchiveSession() {
  // Reads still running are of no use now: asked to stop and given a moment, so that the
  // archive is usually closed once the session is gone, then left to end on the pool, which
  // outlives the session; what they would hand back goes with the models.
  organisation_.reset();
  compliance_.reset();
  accounts_.reset();
  threadPool_->waitForDone(static_cast<int>(readsPatience.count()));
  // Destroying a QThreadPool waits for all its threads without limit, which would undo the short
  // wait above; the pool is handed on instead.
  retirePool(std::move(threadPool_));
  readers_ = Readers{};
}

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

void ArchiveSession::reloadSettings() {
  runOnSession(
      *this, this, [](MailArchive& archive, const ArchiveReader& reader) { return Settings::readFrom(archive, reader); },
      [this](BackgroundOutcome<Settings> outcome) {
        // A failed outcome holds no value to move from, so the settings shown until now stay and
        // no signal goes out.
        if (outcome.succeeded()) setSettings(std::move(*outcome.value));
      });
}

// Folds requests into one: an announce and a window refresh in the same turn of the event loop
// raise reloadsStarted_ by one, not two.
void ArchiveSession::reload() {
  expectMainThread(*this);
  if (reloadQueued_) return;
  reloadQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the reads start, so a request made from here on queues another reload;
        // these reads might miss its change.
        reloadQueued_ = false;
        ++reloadsStarted_;
        reloadSettings();
        organisation_->reload();
        compliance_->reload();
        accounts_->reload();
      },
      Qt::QueuedConnection);
}

// The reload is only queued, so changed goes out before the shared state is read again. A change
// with just messages {5} signals without a reload; one with erased {5} does both.
void ArchiveSession::announce(const ArchiveChange& change) {
  expectMainThread(*this);
  if (change.empty()) return;
  // Rows of single messages alone changed: no list or figure shared among the views moved.
  if (change.anyMessage || change.organisation || change.counts || !change.erased.empty()) reload();
  emit changed(change);
}

}  // namespace vb
