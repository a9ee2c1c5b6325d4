#pragma once
// What the window learns about a mail source before importing it: the kind of source, whether
// it can be read and about how many messages it holds (all on the window's pool: recognising
// a source may read a large file), and where the Apple Mail store is. The import sheet asks
// here rather than the engine.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "MailFormats/Import/AppleMailReader.h"
#include "MailFormats/Import/SourceDetector.h"

namespace vb {

class ArchiveSetupModel;

struct ImportSourceCheck {
  // Unknown when it is none the importers read.
  MailSourceKind kind = MailSourceKind::unknown;
  // Why the source cannot be read; none when it can.
  std::optional<AccessProblem> problem;
  // About how many messages it holds; negative when that is not known.
  std::int64_t estimated = -1;
};

// Recognises the source, checks access to it and estimates its size on the pool of
// `setup`'s window; `done` gets the result on `receiver`'s thread, and not at all once the
// receiver is gone.
void checkImportSource(ArchiveSetupModel& setup, QObject* receiver, const QString& path,
                       std::function<void(const ImportSourceCheck&)> done);
// The name of a kind of source in the interface language ("mbox file").
QString importSourceLabel(MailSourceKind kind);
// The Apple Mail store in ~/Library/Mail, or why there is none to read.
AppleMailReader::MailStoreStatus locateAppleMailStore();
// The folder where Apple Mail keeps its stores (~/Library/Mail).
QString appleMailLibrary();

}  // namespace vb
