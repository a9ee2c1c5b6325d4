// The open archive's own choice on reaching the internet when a message is opened: read
// from the archive, and changed through it, which journals every change.
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// Reads and changes the archive's choice on reaching the internet. The reads come from the
// session's settings, with a default policy when no session is open. A change is written through
// the archive, the settings are read back in the same job, and the session then receives them, so
// its views share one state.
SenderImagePolicy AppModel::storedImagePolicy() const {
  return session_ ? session_->settings().imagePolicy : SenderImagePolicy::defaultPolicy();
}

// Without a session this is false; otherwise the archive's compliance regimes decide.
bool AppModel::imagePolicyNeedsAuthorisation() const {
  return session_ && SenderImagePolicy::requiresAuthorisation(session_->settings().manifest.policy.regimes);
}

void AppModel::setSenderImagePolicy(bool gravatar, bool bimi, bool remoteContent, bool openLinks,
                                    bool followsAppDefault, const QString& authorisedBy, const QString& reason,
                                    std::function<void(bool stored)> done) {
  const std::string name = utf8(authorisedBy), why = utf8(reason);
  runOnArchive(
      *this,
      [=](MailArchive& archive, const ArchiveReader& reader) {
        // Stored before the settings are read back, so the session gets what the archive now holds
        // rather than the arguments.
        archive.setSenderImagePolicy(gravatar, bimi, remoteContent, openLinks, followsAppDefault, name, why);
        return ArchiveSession::Settings::readFrom(archive, reader);
      },
      [this, followsAppDefault, fetches = gravatar || bimi || remoteContent,
       done = std::move(done)](BackgroundOutcome<ArchiveSession::Settings> outcome) {
        try {
          outcome.get();
        } catch (const std::exception& error) {
          // On failure the session keeps its old settings and the caller is told false.
          setErrorMessage(qtext(localised(error)));
          if (done) done(false);
          return;
        }
        // Every view of the archive learns of it from the session.
        session_->setSettings(std::move(*outcome.value));
        // Tested first, because an archive following the app's standard is not described by its
        // own switches. openLinks does not count as fetching.
        if (followsAppDefault)
          setStatusLine(qtext(translated(VB_TRANSLATE("Vellumbox", "This archive follows the app's standard for reaching the internet"))));
        else if (fetches)
          setStatusLine(qtext(translated(VB_TRANSLATE("Vellumbox", "Opening a message may now fetch from other servers"))));
        else
          setStatusLine(qtext(translated(VB_TRANSLATE("Vellumbox", "Nothing is fetched when a message is opened"))));
        // Called last, when the session already holds the new settings.
        if (done) done(true);
      });
}

}  // namespace vb
