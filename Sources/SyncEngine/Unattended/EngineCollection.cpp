/*
 * Adapts the collection engine, the secret store and the OAuth account to the interfaces a
 * scheduled run works with. A collection turns each progress report of the engine, and its final
 * result, into the same plain counts through one conversion.
 */
#include "ArchiveStore/Catalog/Catalog.h"
#include "SyncEngine/Unattended/EngineCollection.h"

#include "SyncEngine/CollectionCredentials.h"
#include "SyncEngine/IMAPArchiveSync.h"

namespace vb {

AccountCollection::Counts EngineCollection::collect(MailArchive& archive, const std::string& accountName,
                                                    const IMAPServer& server, const IMAPCredentials& credentials,
                                                    const SyncSettings& settings, const CancellationToken& cancel,
                                                    const Progress& progress) {
  GivenCredentials given(credentials);
  IMAPArchiveSync sync(archive, server, given, accountName);
  // Used for interim and final figures alike. The two lists start empty and are filled with one
  // line of text per message.
  auto counts = [](const SyncProgress& p) {
    Counts result{p.stored, p.duplicates, p.partlyListed, p.failed, p.failedFolders, {}, {}};
    for (const NotArchivedMessage& message : p.notArchived) result.notArchived.push_back(message.line());
    for (const CollectedLate& message : p.fetchedLate) result.fetchedLate.push_back(messageName(message.folder, message.uid));
    return result;
  };
  // Without an adjustment the saved scope is used as it stands.
  SyncProgress result = sync.run(adjust_ ? adjust_(settings.scope()) : settings.scope(), cancel, [&](const SyncProgress& p) {
    if (progress) progress(counts(p));
  });
  return counts(result);
}

std::optional<std::string> SecretStoreKeyring::password(const std::string& host, const std::string& account,
                                                        bool mayAsk) {
  try {
    return store_.password(host, account, mayAsk);
  } catch (const std::exception&) {
    // An unreadable item is reported by the caller as a password it could not read.
    return std::nullopt;
  }
}

// The check goes by the exception's dynamic type, so an error that is not a MailOAuth failure
// gives false instead of being thrown on.
bool OAuthAccountSignIns::isMissingRefreshToken(const std::exception& error) const {
  const auto* failure = dynamic_cast<const MailOAuth::Failure*>(&error);
  return failure && failure->kind() == MailOAuth::Failure::Kind::noRefreshToken;
}

}  // namespace vb
