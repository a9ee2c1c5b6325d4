#pragma once
// Dates between the engine (vb::Date, seconds as a double) and Qt (QDateTime).
#include <QDateTime>
#include <cstdint>
#include <optional>

#include "Foundation/Date.h"

namespace vb {

// The moment in the local time zone; an invalid QDateTime for a date that 64-bit
// milliseconds cannot hold (NaN, an infinity, or one read from a damaged file).
inline QDateTime qtDateTime(Date date) {
  const std::optional<std::int64_t> milliseconds = date.roundedMilliseconds();
  return milliseconds ? QDateTime::fromMSecsSinceEpoch(*milliseconds) : QDateTime();
}

}  // namespace vb
