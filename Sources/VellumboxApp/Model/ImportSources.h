#pragma once
// What the window learns about a mail source before importing it: the kind of source (at
// once, from its name and first bytes), whether it can be read and about how many messages
// it holds (on the window's pool), and where the Apple Mail store is. The import sheet
// asks here rather than the engine.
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
  // Why the source cannot be read; none when it can.
  std::optional<AccessProblem> problem;
  // About how many messages it holds; negative when that is not known.
  std::int64_t estimated = -1;
};

// The kind of source at `path`; unknown when it is none the importers read.
MailSourceKind recogniseImportSource(const QString& path);
// Checks access to the source and estimates its size on the pool of `setup`'s window;
// `done` gets the result on `receiver`'s thread, and not at all once the receiver is gone.
void checkImportSource(ArchiveSetupModel& setup, QObject* receiver, const QString& path, MailSourceKind kind,
                       std::function<void(const ImportSourceCheck&)> done);
// The Apple Mail store in ~/Library/Mail, or why there is none to read.
AppleMailReader::MailStoreStatus locateAppleMailStore();
// The folder where Apple Mail keeps its stores (~/Library/Mail).
QString appleMailLibrary();

}  // namespace vb
