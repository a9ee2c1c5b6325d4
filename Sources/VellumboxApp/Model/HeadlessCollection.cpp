#include "VellumboxApp/Model/HeadlessCollection.h"

#include <filesystem>
#include <string_view>
#include <thread>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SyncEngine/Unattended/EngineCollection.h"
#include "SyncEngine/Unattended/HandoffSignal.h"
#include "SyncEngine/Unattended/ScheduledRunText.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb::HeadlessCollection {

namespace {

constexpr std::string_view prefix = scheduledrun::linePrefix;

void writeLine(std::FILE* stream, const std::string& text) {
  std::fprintf(stream, "%.*s%s\n", static_cast<int>(prefix.size()), prefix.data(), text.c_str());
  std::fflush(stream);
}

// Read without the write lock, which the other process holds; nothing when it cannot be read.
std::optional<Date> lastScheduledRun(const std::string& archivePath) {
  try {
    MailArchive archive(archivePath, true);
    return archive.lastScheduledRun();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int handOff(const std::string& archivePath, const std::optional<std::string>& holder, const Options& options,
            std::FILE* out, std::FILE* err) {
  const std::optional<Date> before = lastScheduledRun(archivePath);
  try {
    HandoffSignal::post(archivePath);
  } catch (const std::exception& error) {
    writeLine(err, localised(error));
    return 1;
  }
  writeLine(out, scheduledrun::handedOver(archivePath, holder));
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(options.handoffTimeout);
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(options.pollInterval);
    const std::optional<Date> now = lastScheduledRun(archivePath);
    if (now && now != before) {
      writeLine(out, scheduledrun::runRecorded);
      return 0;
    }
  }
  writeLine(err, scheduledrun::nothingRecorded(options.handoffTimeout.count()));
  return 1;
}

}  // namespace

std::optional<std::string> requestedArchive(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--scheduled-sync") continue;
    if (i + 1 >= argc) return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(argv[i + 1], error);
    return error ? std::string(argv[i + 1]) : absolute.string();
  }
  return std::nullopt;
}

ScheduledCollection::Outcome collectUnattended(MailArchive& archive, const CancellationToken& cancel,
                                               const CollectionChoices& choices) {
  // A sign-in renewed without anybody there needs the client identifiers of the settings.
  static const SettingsStore settings;
  CollectionServices::useClientIDsOf(&settings);
  SecretServiceStore store;
  SecretStoreKeyring keyring(store);
  OAuthMailAccount oauth(store);
  OAuthAccountSignIns signIns(oauth);
  SavedCredentials saved(keyring, signIns);
  EngineCollection collection([choices](SyncScope saved) { return choices.applied(std::move(saved)); });
  return ScheduledCollection(collection, saved).run(archive, cancel);
}

int run(const std::string& archivePath, const Options& options, std::FILE* out, std::FILE* err) {
  std::unique_ptr<MailArchive> archive;
  try {
    archive = std::make_unique<MailArchive>(archivePath, false);
  } catch (const ArchiveError& error) {
    if (error.kind() == ArchiveError::Kind::lockedByAnother) return handOff(archivePath, error.holder(), options, out, err);
    writeLine(err, localised(error));
    return 1;
  } catch (const std::exception& error) {
    writeLine(err, localised(error));
    return 1;
  }
  if (archive->isReadOnly()) {
    writeLine(err, scheduledrun::readOnly(archivePath, archive->storage()));
    return 1;
  }
  ScheduledCollection::Outcome outcome;
  try {
    outcome = collectUnattended(*archive, {}, CollectionChoices::of(SettingsStore()));
  } catch (const std::exception& error) {
    archive->close();
    writeLine(err, localised(error));
    return 1;
  }
  archive->close();
  for (const std::string& line : outcome.report) writeLine(out, line);
  writeLine(out, scheduledrun::summary(outcome));
  return outcome.failures.empty() ? 0 : 1;
}

void collectInApp(const QString& path) {
  const QString target = canonicalArchivePath(path);
  for (AppModel* model : AppModel::live()) {
    if (model->archive() && canonicalArchivePath(model->archivePath()) == target) {
      model->accounts().collectScheduled();
      return;
    }
  }
}

}  // namespace vb::HeadlessCollection
