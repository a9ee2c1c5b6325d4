// The open archive's own choice on reaching the internet when a message is opened: read
// from the archive, and changed through it, which journals every change.
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// Answers from the settings the session holds, without reading the archive. This is the choice as
// stored; effectiveImagePolicy resolves it against the application's standard and the regimes, and
// falls back to a different policy when there is no session.
SenderImagePolicy ReadingModel::storedImagePolicy() const {
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  return session ? session->settings().imagePolicy : SenderImagePolicy::defaultPolicy();
}

bool ReadingModel::imagePolicyNeedsAuthorisation() const {
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  return session && SenderImagePolicy::requiresAuthorisation(session->settings().manifest.policy.regimes);
}

void ReadingModel::setSenderImagePolicy(bool gravatar, bool bimi, bool remoteContent, bool openLinks,
                                    bool followsAppDefault, const QString& authorisedBy, const QString& reason,
                                    std::function<void(bool stored)> done) {
  // Converted before the job is queued, so that its `[=]` capture takes plain strings and flags,
  // independent of the caller's QString references.
  const std::string name = utf8(authorisedBy), why = utf8(reason);
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Changing what opening a message may fetch…")),
      [=](MailArchive& archive, const ArchiveReader& reader) {
        archive.setSenderImagePolicy(gravatar, bimi, remoteContent, openLinks, followsAppDefault, name, why);
        // Read back in the same job, after the change, so the session receives the settings as the
        // archive now gives them and not as they were requested.
        return ArchiveSession::Settings::readFrom(archive, reader);
      },
      [this, followsAppDefault, fetches = gravatar || bimi || remoteContent,
       done = std::move(done)](BackgroundOutcome<ArchiveSession::Settings> outcome) {
        if (alertedFailure(window_, outcome)) {
          if (done) done(false);
          return;
        }
        // Every view of the archive learns of it from the session.
        window_.session()->setSettings(std::move(*outcome.value));
        // Following the application's standard wins over the single flags: with
        // `followsAppDefault` and `gravatar` both true, the first text is shown. `openLinks` is no
        // part of `fetches`, so with it as the only true flag the line says that nothing is
        // fetched.
        if (followsAppDefault)
          window_.setStatusLine(qtext(translated(VB_TRANSLATE("Vellumbox", "This archive follows the app's standard for reaching the internet"))));
        else if (fetches)
          window_.setStatusLine(qtext(translated(VB_TRANSLATE("Vellumbox", "Opening a message may now fetch from other servers"))));
        else
          window_.setStatusLine(qtext(translated(VB_TRANSLATE("Vellumbox", "Nothing is fetched when a message is opened"))));
        // Comes last, so `done` runs after the session was given the new settings and the status
        // line was set.
        if (done) done(true);
      });
}

}  // namespace vb
