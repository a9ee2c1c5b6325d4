#pragma once
// The legal holds of one archive and how long its audit journal has grown, as every view
// of it shows them. The archive's session (ArchiveSession.h) owns it and reads the holds
// once for all views, on the session's pool; a write of a view lands the holds it read back
// after writing. Lives on the main thread and is used there only.
#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "Compliance/LegalHold.h"
#include "VellumboxApp/Model/ArchiveSession.h"

namespace vb {

class SessionCompliance final : public QObject {
  Q_OBJECT

 public:
  explicit SessionCompliance(ArchiveSession& session);

  // The archive's legal holds, active and released; takes what a read found under
  // `generation` (SharedState::land), or without one a value set without a read, and
  // tells every view when it took it.
  const std::vector<LegalHold>& holds() const { return holds_.value(); }
  void setHolds(std::vector<LegalHold> holds, std::optional<std::uint64_t> generation = std::nullopt);
  // How many entries the audit journal held when the newest work of any view on the
  // archive ended (a write that journalled, a read of the log). The journal only grows, so
  // the highest count is the newest.
  std::int64_t journalLength() const { return journalLength_; }
  void setJournalLength(std::int64_t length);

  // Reads the holds and the journal's length again; holds that cannot be read stay as they
  // were and the session says why.
  void reload();

 signals:
  void holdsChanged();
  // The journal holds entries that some views may not show yet.
  void journalGrew();

 private:
  ArchiveSession& session_;
  SharedState<std::vector<LegalHold>> holds_;
  std::int64_t journalLength_ = 0;
};

}  // namespace vb
