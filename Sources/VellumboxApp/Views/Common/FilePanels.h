#pragma once
// Where file panels open. Left alone, Qt's panels open in the working directory, and its
// folder panel is titled "Find Directory"; ours open in the folder the user last chose
// something in (else the home folder) and always carry a title of their own.
#include <QString>

namespace vb {

class PreferenceStore;

namespace filepanel {

// The folder last chosen in, when it still exists; else the home folder.
QString startFolder(const PreferenceStore& preferences);
// `name` inside startFolder(): where a save panel proposes to write.
QString startPath(const PreferenceStore& preferences, const QString& name);
// Remembers where `chosen` (a file or a folder a panel returned) lies; nothing for an empty choice.
void remember(PreferenceStore& preferences, const QString& chosen);

}  // namespace filepanel

}  // namespace vb
