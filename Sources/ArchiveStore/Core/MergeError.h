#pragma once
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

// A merge was refused before anything was written, or stopped because a legal hold could
// not be carried over.
class MergeError : public TranslatableError {
 public:
  enum class Kind {
    sameArchive,
    // The other archive's ID is not a canonical UUID; as it names the evidence folder
    // under chain/imported, nothing else is accepted.
    invalidArchiveID,
    // A hold of the other archive cannot be read, or a message it keeps could not be
    // stored here: the merge stops rather than bring messages over without their hold.
    holdNotCarried,
  };

  static MergeError sameArchive();
  static MergeError invalidArchiveID(const std::string& archiveID);
  static MergeError holdNotCarried(const std::string& holdID, const std::string& why);

  Kind kind() const { return kind_; }
  friend bool operator==(const MergeError& a, const MergeError& b) { return a.kind_ == b.kind_; }

 private:
  MergeError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

}  // namespace vb
