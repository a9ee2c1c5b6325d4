#pragma once
// The inside of an archive or compressed file for its preview: the members as the engine's
// container readers list them, and members unpacked one at a time within the readers' limits
// into a private folder of its own, under a cleaned name (a member path never becomes a path).
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "Foundation/Bytes.h"
#include "MailFormats/Attachments/Containers.h"

namespace vb {

class PrivateFolder;

// The members of the container `fileName` holding `data`; an unknown kind with no members
// when it cannot be read. Listing gzip and bzip2 unpacks the whole stream: run it off the
// main thread.
ContainerInspection inspectContainer(const Bytes& data, const std::string& fileName);

// The MIME type a member's name suggests; empty when none is known.
QString containerMemberMimeType(const std::string& name);

// The cleaned file name a member is written or offered to be saved under.
QString containerMemberFileName(const ContainerEntry& entry);

// Unpacks the member and writes it to `target` at once (a failed write leaves nothing);
// false when it cannot be unpacked or written.
bool saveContainerMember(const ContainerEntry& entry, const QString& target);

// The members unpacked so far: each written once, removed with the folder when this goes.
class UnpackedMembers {
 public:
  UnpackedMembers();
  ~UnpackedMembers();
  UnpackedMembers(const UnpackedMembers&) = delete;
  UnpackedMembers& operator=(const UnpackedMembers&) = delete;

  // Where the member's bytes were written; empty when they cannot be produced or written.
  QString materialise(const ContainerEntry& entry);

 private:
  std::unique_ptr<PrivateFolder> folder_;
  std::map<std::string, QString> written_;
};

}  // namespace vb
