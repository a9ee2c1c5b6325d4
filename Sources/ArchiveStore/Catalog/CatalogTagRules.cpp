// Tag rules: the rule itself is the JSON payload; the other columns mirror it for the order.
#include "ArchiveStore/Catalog/Catalog.h"
#include "Foundation/JSONCoding.h"
#include "Foundation/Log.h"

namespace vb {

namespace {

// Values are bound by position, so this order must match the column lists of both saveTagRule()
// and replaceTagRule().
SQLParameters rowOf(const TagRule& rule) {
  return {rule.id,       rule.name,      rule.toJSON(), static_cast<std::int64_t>(rule.enabled ? 1 : 0),
          rule.position, rule.createdAt, rule.updatedAt};
}

}  // namespace

// For an existing id the update list omits created_at, so that column keeps its first value.
void CatalogOrganisation::saveTagRule(const TagRule& rule) {
  db_->run(
      "INSERT INTO tag_rule (id, name, payload, enabled, position, created_at, updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET name = excluded.name, payload = excluded.payload,\n"
      "                              enabled = excluded.enabled, position = excluded.position,\n"
      "                              updated_at = excluded.updated_at",
      rowOf(rule));
}

// Unlike saveTagRule(), this removes the old row and writes a whole new one, so created_at is
// taken from the given rule as well.
void CatalogOrganisation::replaceTagRule(const TagRule& rule) {
  db_->run(
      "INSERT OR REPLACE INTO tag_rule\n"
      "    (id, name, payload, enabled, position, created_at, updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      rowOf(rule));
}

void CatalogOrganisation::deleteTagRule(const std::string& id) { db_->run("DELETE FROM tag_rule WHERE id = ?", {id}); }

std::vector<TagRule> CatalogOrganisation::tagRules() const {
  std::vector<TagRule> rules;
  // Rules with equal positions are ordered by name, ignoring ASCII case: "Alpha" comes before
  // "beta".
  for (const Row& row : db_->query("SELECT payload FROM tag_rule ORDER BY position ASC, name COLLATE NOCASE ASC")) {
    const SQLValue& payload = row[std::ptrdiff_t{0}];
    // Other kinds, such as NULL, are skipped without a log entry.
    if (payload.kind() != SQLValue::Kind::text && payload.kind() != SQLValue::Kind::integer &&
        payload.kind() != SQLValue::Kind::real)
      continue;
    // Caught per row, so one undecodable payload costs only its own rule; exceptions of other
    // types still end the call.
    try {
      rules.push_back(TagRule::fromJSON(payload.displayText()));
    } catch (const DecodingError& error) {
      log::warning("catalog", "A tag rule could not be read and is left out: " + error.debugDescription);
    }
  }
  return rules;
}

}  // namespace vb
