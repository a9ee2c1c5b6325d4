#pragma once
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

// A merge was refused before anything was written.
class MergeError : public TranslatableError {
 public:
  enum class Kind {
    sameArchive,
    // The other archive's ID is not a canonical UUID; as it names the evidence folder
    // under chain/imported, nothing else is accepted.
    invalidArchiveID,
  };

  static MergeError sameArchive();
  static MergeError invalidArchiveID(const std::string& archiveID);

  Kind kind() const { return kind_; }
  friend bool operator==(const MergeError& a, const MergeError& b) { return a.kind_ == b.kind_; }

 private:
  MergeError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

}  // namespace vb
