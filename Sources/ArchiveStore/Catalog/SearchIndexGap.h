#pragma once

namespace vb {

// What a search by words cannot see in the full-text index as it stands, the worst last
// where several hold: an earlier version wrote it in a layout that misses some spellings
// and lets a quoted phrase match words that are not side by side (oldLayout); it lacks
// messages a rebuild of it has not reached (partial); or it cannot be used at all, so
// that words are looked for only in the subject, participants and preview (unusable).
enum class SearchIndexGap { none, oldLayout, partial, unusable };

}  // namespace vb
