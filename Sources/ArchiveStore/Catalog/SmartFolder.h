#pragma once
// A saved smart folder and the cached count of its messages, as the catalog stores them:
// a name and icon for the sidebar, a filter tree kept as the user left it (unpruned), the
// order of its messages, its place in the list and its times.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ArchiveStore/Search/FilterNode.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "Foundation/Date.h"
#include "Foundation/JSONCoding.h"

namespace vb {

struct SmartFolder {
  // The icon names offered for smart folders (system symbol names), "gearshape.2" first.
  static constexpr std::array<std::string_view, 15> icons{
      "gearshape.2", "star",     "flag",           "bolt",         "tag",
      "folder.badge.gearshape", "envelope.badge", "paperclip", "banknote", "doc.text.magnifyingglass",
      "person.2",    "building.2", "calendar", "exclamationmark.triangle", "checkmark.seal"};

  std::string id;
  std::string name;
  std::string icon;
  FilterNode filter = FilterNode::allOf({});
  SearchQuery::Sort sort = SearchQuery::Sort::dateDescending;
  std::int64_t position = 0;
  Date createdAt;
  Date updatedAt;

  // A folder as the editor starts it: a new upper-case UUID, no name, the first icon, a root
  // "all" group holding one blank subject rule, newest first, both times `now`.
  static SmartFolder makeNew(std::int64_t position, Date now);

  // The reading of the unpruned filter.
  std::string summary() const { return filter.described(); }
  // The search that lists the folder's messages: the unpruned filter, the folder's sort and
  // the page; every other field at its default.
  SearchQuery query(std::int64_t limit, std::int64_t offset) const;

  // One object with the keys id, name, icon, filter, sort, position, createdAt, updatedAt.
  // Throws DecodingError when a text is not valid UTF-8.
  std::string toJSON(JSONDateForm dates) const;
  // Every key is required; unknown keys are ignored; the sort must be a raw value and the
  // filter readable (FilterNode::fromJSON). Throws DecodingError.
  static SmartFolder fromJSON(std::string_view json, JSONDateForm dates);

  friend bool operator==(const SmartFolder&, const SmartFolder&) = default;
};

struct SmartFolderCount {
  std::int64_t count = 0;
  bool isExact = false;  // the count stayed below the counting cap
  Date computedAt;
  double elapsed = 0;    // seconds the count took
  bool isStale = false;  // made for another catalog fingerprint (never stored)

  // "1234", or "50000+" when the count stopped at the cap: plain digits, no grouping.
  std::string label() const;

  friend bool operator==(const SmartFolderCount&, const SmartFolderCount&) = default;
};

}  // namespace vb

template <>
struct std::hash<vb::SmartFolder> {
  std::size_t operator()(const vb::SmartFolder& folder) const noexcept;
};
