// A new archive made the window's archive.
#include <QFileInfo>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// Creates an archive folder on the thread pool and then makes it the window's archive, or explains
// why that failed. startOpening hands out a generation that finishOpening checks, so a creation
// overtaken by a newer opening changes nothing in the window. The archive shown before is closed
// only after the creation has succeeded, so a failure leaves it in place. After that come the
// claim, the shared session, the window's name and state, and last the refresh that keeps the
// creation's status line.
void AppModel::createAndShowArchive(const QString& path, const QString& name, const RetentionPolicy& policy,
                                    CompressionEffort effort) {
  dropOpening();
  // The opening's target stays empty because the path is claimed only after the creation;
  // dropOpening then has no claim to release.
  const unsigned long long generation =
      startOpening(QString(), filledText(VB_TRANSLATE("Vellumbox", "Creating %@"), {utf8(name)}),
                   filledText(VB_TRANSLATE("Vellumbox", "%@ could not be created"), {utf8(name)}));
  runInBackground(
      *threadPool_, this, [path, name, policy, effort] { return createArchiveFolder(path, name, policy, effort); },
      [this, generation, path, name, policy](BackgroundOutcome<OpenedArchive> outcome) {
        // Must come first: it ends the opening's activity, and returns false when the creation was
        // overtaken or cancelled.
        if (!finishOpening(generation)) return;
        OpenedArchive& created = *outcome.value;
        if (created.failure) {
          showCreateFailure(created.failure, path);
          return;
        }
        // The new archive is the window's as an opened one is: claimed, shared with further
        // views of it, and the one shown before let go.
        const QString target = canonicalArchivePath(path);
        OpenArchives& registry = OpenArchives::shared();
        // Has to precede the setters below, since close() resets the archive, its name, the
        // read-only state and the lock notice.
        close();
        registry.claim(target, this);
        // Tells letGoOfArchive to relinquish the registry's session later. Set after close(),
        // which clears it when it lets go of an archive.
        archiveFromRegistry_ = true;
        setArchive(registry.acquire(target,
                                    [&] {
                                      return std::make_shared<ArchiveSession>(created.archive, std::move(created.readers),
                                                                              std::move(created.settings));
                                    }),
                   target);
        if (raiseHostWindow_) registry.setRaiseCallback(target, raiseHostWindow_);
        setOpenedReadOnly(false);
        setLockNotice(std::nullopt);
        setArchiveName(name);
        remember(preferences_, target);
        if (onArchiveOpened) onArchiveOpened(target);
        // Only reportOnly is described as never deleting; other policies read as manual disposal.
        // A name of "Mail" with 10 minimum years gives "Created Mail — 10 year retention, manual
        // disposal".
        const QString status =
            filledText(policy.disposalPolicy == DisposalPolicy::reportOnly
                           ? VB_TRANSLATE("Vellumbox", "Created %@ — %@ year retention, never deletes anything")
                           : VB_TRANSLATE("Vellumbox", "Created %@ — %@ year retention, manual disposal"),
                       {utf8(name), std::to_string(policy.minimumYears())});
        // The first list of the new archive reports its count when it arrives; the creation
        // is what the user needs to read.
        refreshAllKeepingStatus(status);
      });
}

// Rethrows the stored failure to sort it by type. The ArchiveError handler must stand before the
// std::exception one, which would otherwise catch it too and lose the case of an occupied
// destination.
void AppModel::showCreateFailure(const std::exception_ptr& failure, const QString& path) {
  try {
    std::rethrow_exception(failure);
  } catch (const ArchiveError& error) {
    if (error.kind() != ArchiveError::Kind::destinationNotEmpty) {
      setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Could not create the archive"))));
      setErrorMessage(qtext(localised(error)));
      return;
    }
    setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "There is already something there"))));
    setErrorMessage(qtext(LocalizedMessage::fill(
        translated(VB_TRANSLATE("Vellumbox", "An archive is a folder of its own, and %@ is in use. Choose another "
                                             "name, or move what is there out of the way first.")),
        {utf8(QFileInfo(path).fileName())})));
  } catch (const std::exception& error) {
    setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Could not create the archive"))));
    setErrorMessage(qtext(localised(error)));
  }
}

}  // namespace vb
