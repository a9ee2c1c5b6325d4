// Tag rules: filters that tag new messages at ingest, or the archived ones on request.
// Each save is journalled with the rule's whole definition for a rebuilt catalog.
#include <limits>
#include <map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/FilterCompiler.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/TagRuleCache.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"

namespace vb {

using JournalRecord = MailArchive::JournalRecord;

namespace {

// Shared by the entries of all tag rules. Tag renames are journalled as policyChanged too, under
// another subject, so restoreTagRules needs this one to tell them apart; the rule's own id is in
// the details.
const std::string ruleSubject = "tag-rule";

// Whether the rule's filter selects the message; a rule that cannot be compiled or whose
// query fails selects nothing.
bool ruleMatches(const TagRule& rule, std::int64_t messageID, const Catalog& catalog, TagRuleTarget target) {
  std::optional<FilterNode> pruned = rule.filter.pruned();
  if (!pruned) return false;
  try {
    // The message id goes in first because m.id = ? is the first placeholder of the statement
    // below. The compiler appends the filter's values after it: two values give id, first, second.
    SQLParameters params{messageID};
    std::optional<std::string> condition =
        FilterCompiler::emit(*pruned, params, catalog.supportsFTS(), catalog.supportsHeaderIndex(), Date::now());
    if (!condition) return false;
    const auto probing = target == TagRuleTarget::newMessageIndexedAlone ? FilterCompiler::probingNewMessage
                                                                         : FilterCompiler::probingEachMessage;
    // The parentheses keep an OR within the condition from escaping the test on m.id, which would
    // let other messages answer for this one.
    const std::string sql = probing("SELECT 1 FROM message m WHERE m.id = ? AND (" + *condition + ") LIMIT 1");
    // When no row comes back there is no integer to equal 1, so the rule does not match.
    return catalog.selectValue(sql, params).intValue() == 1;
  } catch (const std::exception& e) {
    // Swallowed here so that one broken rule does not keep the rules after it from being tried.
    log::warning("organisation", "tag rule " + rule.id + " was skipped: " + e.what());
    return false;
  }
}

}  // namespace

// Goes through the cache, so the catalog need not be read for each new message. A failed read is
// logged instead of thrown. Rules keep their enabled flag; applyTagRulesThrough passes over the
// disabled ones.
std::vector<TagRule> ArchiveOrganisation::activeTagRules() const {
  return MailArchiveInternals(archive_).tagRuleCache().rules(
      [&] { return archive_.catalog().tagRules(); },
      [](const std::exception& e) {
        log::warning("organisation", std::string("the tag rules could not be read; none apply until a rule is saved "
                                                 "or deleted: ") +
                                         e.what());
      });
}

// Reads the catalog directly, past the cache, and does not turn a failed read into a warning as
// activeTagRules does.
std::vector<TagRule> ArchiveOrganisation::tagRules() const { return archive_.catalog().tagRules(); }

void ArchiveOrganisation::saveTagRule(const TagRule& rule, const std::string& by) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  TagRule saved = rule;
  saved.updatedAt = Date::now();
  // Encoded before the change begins, so a rule that cannot be encoded is neither stored nor
  // journalled.
  const std::string definition = saved.toJSON();
  archive_.changeOrganisation([&](Catalog& catalog) {
    catalog.saveTagRule(saved);
    // Without this, activeTagRules could go on handing out the rule as it was before the save.
    MailArchiveInternals(archive_).tagRuleCache().clear();
    // restoreTagRules depends on the keys action, id and definition and on the value "saved". The
    // remaining details are for whoever reads the journal.
    return std::vector<JournalRecord>{{AuditAction::policyChanged,
                                       ruleSubject,
                                       {{"action", "saved"},
                                        {"rule", saved.name},
                                        {"id", saved.id},
                                        {"tag", saved.tag},
                                        {"enabled", saved.enabled ? "yes" : "no"},
                                        {"definition", definition},
                                        {"by", by}}}};
  });
}

void ArchiveOrganisation::deleteTagRule(const TagRule& rule, const std::string& by) {
  archive_.changeOrganisation([&](Catalog& catalog) {
    catalog.deleteTagRule(rule.id);
    MailArchiveInternals(archive_).tagRuleCache().clear();
    return std::vector<JournalRecord>{
        {AuditAction::policyChanged,
         ruleSubject,
         {{"action", "deleted"}, {"rule", rule.name}, {"id", rule.id}, {"tag", rule.tag}, {"by", by}}}};
  });
}

// Tries the rules in the order given, each in its own call of apply, and returns the tags of those
// that matched. Two matching rules with the same tag list it twice.
std::vector<std::string> ArchiveOrganisation::applyTagRulesThrough(
    std::int64_t messageID, const std::vector<TagRule>& rules, const std::string& by, TagRuleTarget target,
    const std::function<void(const MailArchive::OrganisationChange&)>& apply) const {
  std::vector<std::string> matched;
  for (const TagRule& rule : rules) {
    if (!rule.enabled) continue;
    // Lives outside the change because the change's return value carries only journal records. It
    // is read after apply returns, so apply must have run the change by then.
    bool matches = false;
    apply([&](Catalog& catalog) {
      // Matching and tagging share one change. A later rule whose filter asks for a tag can
      // therefore match on the tag an earlier rule has just applied.
      matches = ruleMatches(rule, messageID, catalog, target);
      if (!matches) return std::vector<JournalRecord>{};
      ArchiveTag applied;
      // Outside the catch in ruleMatches: a blank tag name or a failed write is thrown through
      // apply and ends the run.
      return tagApplication(rule.tag, rule.colour, {messageID}, by, applied)(catalog);
    });
    if (matches) matched.push_back(rule.tag);
  }
  return matched;
}

// Each rule is a separate change to the archive, so if the third fails, the tags of the first two
// remain.
std::vector<std::string> ArchiveOrganisation::applyTagRules(std::int64_t messageID, const std::vector<TagRule>& rules,
                                                            const std::string& by) {
  return applyTagRulesThrough(messageID, rules, by, TagRuleTarget::storedMessage,
                              [&](const MailArchive::OrganisationChange& change) { archive_.changeOrganisation(change); });
}

std::int64_t ArchiveOrganisation::applyTagRuleToExisting(const TagRule& rule, const std::string& by,
                                                         const std::function<void(std::int64_t, std::int64_t)>& progress) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  // The matches as a search finds them, newest first, journalled as that search.
  SearchQuery query;
  query.filter = rule.filter;
  query.limit = std::numeric_limits<std::int64_t>::max();
  // All ids are collected before the first tag is written. Tagging could otherwise alter the
  // selection under way, as with a filter that tests for the rule's own tag.
  const std::vector<std::int64_t> ids = ArchiveSearch(archive_).matchingIDs(query);
  // With no match the tag is not created either, and the run gets no entry of its own.
  if (ids.empty()) return 0;

  // Taken from the selection for the journal. tagEach works in batches of 256, so 600 messages
  // report progress at 256, 512 and 600.
  const auto total = static_cast<std::int64_t>(ids.size());
  // Message by message: a failed application ends the run with its error, the messages
  // tagged before it keep their tag, and the run's own entry is not written.
  tagEach(rule.tag, rule.colour, ids, by, progress);
  // Changes nothing in the catalog; it only adds one entry summing up the run beside those written
  // per message.
  archive_.changeOrganisation([&](Catalog&) {
    return std::vector<JournalRecord>{{AuditAction::policyChanged,
                                       ruleSubject,
                                       {{"action", "applied to existing"},
                                        {"rule", rule.name},
                                        {"tag", rule.tag},
                                        {"messages", std::to_string(total)},
                                        {"by", by}}}};
  });
  return total;
}

// Replays saves and deletions by rule id, so the last readable save of a rule not deleted since is
// what gets written.
std::int64_t ArchiveOrganisation::restoreTagRules(Catalog& into) const {
  std::map<std::string, TagRule> rules;
  archive_.journal().forEachEntry([&](const AuditEntry& entry) {
    if (entry.action != AuditAction::policyChanged || entry.subject != ruleSubject) return true;
    auto id = entry.details.find("id");
    auto action = entry.details.find("action");
    // Entries for a run over existing messages carry no id and drop out here, as they do not alter
    // the rule.
    if (id == entry.details.end() || action == entry.details.end()) return true;
    if (action->second == "deleted") {
      rules.erase(id->second);
    } else if (action->second == "saved") {
      auto definition = entry.details.find("definition");
      if (definition == entry.details.end()) return true;
      try {
        rules.insert_or_assign(id->second, TagRule::fromJSON(definition->second));
      } catch (const DecodingError&) {
        // An unreadable definition leaves the rule as it was.
      }
    }
    return true;
  });
  for (const auto& [id, rule] : rules) {
    try {
      into.replaceTagRule(rule);
    } catch (const DecodingError&) {
      log::warning("organisation", "tag rule " + id + " could not be written again and is left out");
    }
  }
  return static_cast<std::int64_t>(rules.size());
}

// Each figure is set as its step finishes. If a step throws, the later ones are not run and their
// figures keep the caller's values.
void ArchiveOrganisation::restore(Catalog& into, std::int64_t& smartFolders, std::int64_t& tagLinks,
                                  std::int64_t& tagRules) const {
  smartFolders = restoreSmartFolders(into);
  tagLinks = restoreTags(into);
  tagRules = restoreTagRules(into);
  // The cache may still hold rules read before the restore, so the next activeTagRules has to load
  // them again.
  MailArchiveInternals(archive_).tagRuleCache().clear();
}

}  // namespace vb
