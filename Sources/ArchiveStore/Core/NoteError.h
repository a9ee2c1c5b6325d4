#pragma once
#include "Foundation/LocalizedMessage.h"

namespace vb {

// A note was refused.
class NoteError : public TranslatableError {
 public:
  enum class Kind { empty };

  // "A note needs some text."
  static NoteError empty();

  Kind kind() const { return kind_; }
  friend bool operator==(const NoteError& a, const NoteError& b) { return a.kind_ == b.kind_; }

 private:
  NoteError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

}  // namespace vb
