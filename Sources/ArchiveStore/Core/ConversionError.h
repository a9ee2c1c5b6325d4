#pragma once
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

// A conversion was refused before anything was written.
class ConversionError : public TranslatableError {
 public:
  enum class Kind {
    // Something (a file, a folder, even an empty one) is already at the destination.
    destinationExists,
  };

  // "<name> already exists. A conversion writes a new archive and never writes into one
  // that is already there."; `name` is the destination's last path component.
  static ConversionError destinationExists(const std::string& name);

  Kind kind() const { return kind_; }
  friend bool operator==(const ConversionError& a, const ConversionError& b) { return a.kind_ == b.kind_; }

 private:
  ConversionError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

}  // namespace vb
