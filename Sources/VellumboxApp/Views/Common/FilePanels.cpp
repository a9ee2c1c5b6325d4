/*
 * Keeps a single folder in the preferences: remember writes it, and startFolder checks it against
 * the disk on each read.
 */
#include "VellumboxApp/Views/Common/FilePanels.h"

#include <QDir>
#include <QFileInfo>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb::filepanel {

QString startFolder(const PreferenceStore& preferences) {
  const QString last = qtext(readString(preferences, prefkey::lastPanelFolder));
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return QDir::homePath();
}

QString startPath(const PreferenceStore& preferences, const QString& name) {
  return QDir(startFolder(preferences)).filePath(name);
}

void remember(PreferenceStore& preferences, const QString& chosen) {
  if (chosen.isEmpty()) return;
  const QFileInfo item(chosen);
  // A folder is stored itself, anything else by its parent: the file /a/b.txt stores /a.
  preferences.setValue(prefkey::lastPanelFolder, utf8(item.isDir() ? item.absoluteFilePath() : item.absolutePath()));
}

}  // namespace vb::filepanel
