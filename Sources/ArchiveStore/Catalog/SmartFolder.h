#pragma once
// A saved smart folder and the cached count of its messages, as the catalog stores them.
// The catalog needs only the folder's identity, name, order and times; its filter and sort
// order belong to search and are kept here as their JSON values (compact text), so that a
// folder is stored and read back unchanged whatever its filter holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "Foundation/JSONCoding.h"
#include "Foundation/Date.h"

namespace vb {

struct SmartFolder {
  std::string id;
  std::string name;
  std::string icon;
  std::string filterJSON = "{}";  // the filter, a JSON value as compact text
  std::string sortJSON = "{}";    // the sort order, a JSON value as compact text
  std::int64_t position = 0;
  Date createdAt;
  Date updatedAt;

  // One object with the keys id, name, icon, filter, sort, position, createdAt, updatedAt
  // in this order. Throws DecodingError when filterJSON or sortJSON is not JSON.
  std::string toJSON(JSONDateForm dates) const;
  // Every key is required; unknown keys are ignored. Throws DecodingError.
  static SmartFolder fromJSON(std::string_view json, JSONDateForm dates);

  friend bool operator==(const SmartFolder&, const SmartFolder&) = default;
};

struct SmartFolderCount {
  std::int64_t count = 0;
  bool isExact = false;  // the count stayed below the counting cap
  Date computedAt;
  double elapsed = 0;    // seconds the count took
  bool isStale = false;  // made for another catalog fingerprint (never stored)

  friend bool operator==(const SmartFolderCount&, const SmartFolderCount&) = default;
};

}  // namespace vb
