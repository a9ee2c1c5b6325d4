/*
 * Collects an archive's accounts with nobody present, either for a whole process started from the
 * command line or for a caller that already has the archive open. Both ways build the same bundle
 * of saved sign-ins and engine collection: one gives it to ScheduledStart with the archive's path,
 * the other to ScheduledCollection with the open archive. A run wanted inside the application
 * builds no bundle and goes to the accounts model of a live window.
 */
#include "VellumboxApp/Model/HeadlessCollection.h"

#include <filesystem>
#include <functional>

#include "ArchiveStore/Core/MailArchive.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SyncEngine/Unattended/EngineCollection.h"
#include "SyncEngine/Unattended/ScheduledRunText.h"
#include "SyncEngine/Unattended/ScheduledStart.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/SettingsStore.h"

namespace vb::HeadlessCollection {

namespace {

// What an unattended run needs: the saved sign-ins and the engine's collection, with each
// account's scope shaped by the settings' choices.
struct Unattended {
  explicit Unattended(const CollectionChoices& choices)
      : collection([choices](SyncScope saved) { return choices.applied(std::move(saved)); }) {}

  // A sign-in renewed without anybody there needs the client identifiers of the settings.
  static bool useSettingsClientIDs() {
    // Static, so the pointer handed over below stays valid after this call, and later runs in the
    // process share the one store.
    static const SettingsStore settings;
    CollectionServices::useClientIDsOf(&settings);
    return true;
  }
  bool clientIDsInUse = useSettingsClientIDs();  // first: before any sign-in is made
  // Members are built in the order they are declared, and the ones below take references to those
  // above: keyring and oauth to store, signIns to oauth, saved to keyring and signIns. Moving one
  // above what it refers to would pass on an object not yet built.
  SecretServiceStore store;
  SecretStoreKeyring keyring{store};
  OAuthMailAccount oauth{store};
  OAuthAccountSignIns signIns{oauth};
  SavedCredentials saved{keyring, signIns};
  EngineCollection collection;
};

std::function<void(const std::string&)> linesTo(std::FILE* stream) {
  return [stream](const std::string& line) {
    std::fprintf(stream, "%s%s\n", std::string(scheduledrun::linePrefix).c_str(), line.c_str());
    // Flushed line by line, since output to a pipe or file is otherwise held back until the buffer
    // fills. The stream must stay open as long as the returned function is in use.
    std::fflush(stream);
  };
}

}  // namespace

std::optional<std::string> requestedArchive(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--scheduled-sync") continue;
    if (i + 1 >= argc) return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(argv[i + 1], error);
    // Made from the working directory without needing the archive to exist: "mail" typed in
    // /home/a gives "/home/a/mail". If that directory cannot be determined, the path is passed on
    // as typed.
    return error ? std::string(argv[i + 1]) : absolute.string();
  }
  return std::nullopt;
}

ScheduledCollection::Outcome collectUnattended(MailArchive& archive, const CancellationToken& cancel,
                                               const CollectionChoices& choices) {
  Unattended unattended(choices);
  return ScheduledCollection(unattended.collection, unattended.saved).run(archive, cancel);
}

int run(const std::string& archivePath, const Options& options, std::FILE* out, std::FILE* err) {
  Unattended unattended(CollectionChoices::of(SettingsStore()));
  const ScheduledStart::Options timing{options.handoffTimeout.count(), options.pollInterval.count()};
  return ScheduledStart(unattended.collection, unattended.saved, timing).run(archivePath, {}, {linesTo(out), linesTo(err)});
}

void collectInApp(const QString& path) {
  const QString target = canonicalArchivePath(path);
  for (AppModel* model : AppModel::live()) {
    if (model->archive() && canonicalArchivePath(model->archivePath()) == target) {
      model->accounts().collectScheduled();
      // Stops at the first match, so an archive shown in two windows is collected once.
      return;
    }
  }
}

}  // namespace vb::HeadlessCollection
