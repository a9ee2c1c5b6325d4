/*
 * Inspects a container's bytes and turns single members into files, either at a given target or in
 * a private folder. The bytes come from the entry's extract(), which gives none when a member
 * cannot be unpacked. UnpackedMembers remembers each path it wrote, so that asking again for the
 * same member gives the same file.
 */
#include "VellumboxApp/Model/ContainerMembers.h"

#include <QMimeDatabase>
#include <filesystem>

#include "Foundation/FileIO.h"
#include "MailFormats/Outlook/TNEF.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/PrivateFolder.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"

namespace vb {

ContainerInspection inspectContainer(const Bytes& data, const std::string& fileName) {
  return Containers::inspect(data, fileName, Containers::containerWork(fileName, data.size()));
}

QString containerMemberMimeType(const std::string& name) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(qtext(name), QMimeDatabase::MatchExtension);
  // Qt's default type says nothing about the member, so TNEF::mimeType is asked instead.
  return type.isValid() && !type.isDefault() ? type.name() : qtext(TNEF::mimeType(name));
}

QString containerMemberFileName(const ContainerEntry& entry) {
  return qtext(attachmentFileName(Containers::cleanedFileName(entry.path), "", 0));
}

bool saveContainerMember(const ContainerEntry& entry, const QString& target) {
  const std::optional<Bytes> bytes = entry.extract();
  if (!bytes) return false;
  try {
    fileio::writeFileAtomically(std::filesystem::path(utf8(target)), *bytes);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

UnpackedMembers::UnpackedMembers() = default;
UnpackedMembers::~UnpackedMembers() {
  if (folder_) MessageFiles::shared().forget(folder_->path());
}

QString UnpackedMembers::materialise(const ContainerEntry& entry) {
  if (const auto known = written_.find(entry.path); known != written_.end()) return known->second;
  const std::optional<Bytes> bytes = entry.extract();
  if (!bytes) return {};
  // Made with the first member that unpacks; until then there is no folder to forget.
  if (!folder_) folder_ = std::make_unique<PrivateFolder>(QStringLiteral("Vellumbox-Container"));
  const QString path = folder_->writeFile(utf8(containerMemberFileName(entry)), *bytes);
  // A failed write is not remembered, so the next call tries again.
  if (!path.isEmpty()) written_[entry.path] = path;
  return path;
}

}  // namespace vb
