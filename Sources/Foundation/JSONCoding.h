#pragma once
// What the stored forms of the compliance values share: the date form chosen by whoever
// writes or reads a file, and the error a reader throws when a stored value cannot be
// read. A reader never returns a partly filled value.
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

// How a date is written in JSON. Each file format fixes its own form: hold payloads
// and journal details count seconds since 1970, the compliance report of an evidence
// export counts seconds since 2001-01-01 (the reference date), seal files use ISO 8601.
enum class JSONDateForm {
  secondsSince1970,
  secondsSinceReferenceDate,
  iso8601,  // "2025-03-04T09:15:00Z", whole seconds, UTC
};

class DecodingError : public TranslatableError {
 public:
  enum class Kind {
    typeMismatch,   // a value of the wrong JSON type
    valueNotFound,  // a required key holding null
    keyNotFound,    // a required key that is missing
    dataCorrupted,  // a value of the right type that is not allowed (unknown case, bad date)
  };

  DecodingError(Kind kind, std::string codingPath, std::string debugDescription);

  Kind kind;
  // Where the fault lies, as keys and indexes: "criteria.participants[2]"; empty for the top.
  std::string codingPath;
  std::string debugDescription;
};

}  // namespace vb
