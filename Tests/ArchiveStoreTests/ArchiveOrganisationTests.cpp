/*
 * Exercises the saved filters, tags and tag rules of a mail archive, starting each fixture test
 * from a new archive with three messages in one folder. Changes go through ArchiveOrganisation;
 * their effect is then checked in its return values, in the catalog and in the journal. Some tests
 * alter the catalog file directly to bring about failures or erased messages. Journal checks count
 * from the start of a test, so adding or moving a step can change the numbers expected further
 * down.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <unordered_set>

#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "MailArchiveTestSupport.h"

using namespace vb;
using namespace vb::archivetest;

namespace {

using F = FilterField;
using O = FilterOperator;
using Names = std::set<std::string>;

// Each call draws a new random id, so two conditions built from the same arguments are not
// identical. Reuse the object where a later comparison needs the same filter.
FilterNode rule(F field, O op, std::string value) { return FilterCondition{UUID::random(), field, op, std::move(value)}; }

TagRule tagRule(const std::string& id, const std::string& tag, FilterNode filter, std::int64_t position = 0,
                bool enabled = true, const std::string& colour = "red") {
  // The name follows from the id, so rules at equal positions sort by their ids. The fraction .25
  // is one that a double holds exactly.
  return TagRule{id, "rule " + id, std::move(filter), tag, colour, enabled, position, Date{1700000000.25},
                 Date{1700000000.25}};
}

class ArchiveOrganisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive = createArchive(folder.archive());
    inbox = makeFolder(*archive);
    for (const char* subject : {"Invoice March", "Invoice April", "Meeting notes"}) ids[subject] = ingest(subject);
  }

  // The new id is returned but not entered in ids; a test that wants to use tagsOf on the message
  // must store it there itself.
  std::int64_t ingest(const std::string& subject) {
    IngestOutcome outcome = archive->ingest(source(plainMessage(subject)), inbox);
    EXPECT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    return outcome.id;
  }

  // The tag names of a message, by its subject.
  Names tagsOf(const std::string& subject) {
    // A set makes the comparison independent of the order in which tags are listed. An unknown
    // subject throws from ids.at instead of passing as a message without tags.
    Names names;
    for (const ArchiveTag& tag : organisation().tags(ids.at(subject))) names.insert(tag.name);
    return names;
  }

  // Keeps the journal's order, so an index into the result follows the order of the entries. The
  // result is a copy and has to be fetched again after a change.
  std::vector<AuditEntry> entries(AuditAction action) {
    std::vector<AuditEntry> found;
    for (const AuditEntry& e : journalEntries(*archive))
      if (e.action == action) found.push_back(e);
    return found;
  }

  ArchiveOrganisation organisation() { return ArchiveOrganisation(*archive); }

  // Declared before the archive, so it is destroyed after it and outlasts the open archive.
  ScratchFolder folder;
  std::unique_ptr<MailArchive> archive;
  std::int64_t inbox = 0;
  std::map<std::string, std::int64_t> ids;
};

}  // namespace

TEST_F(ArchiveOrganisationTest, SmartFoldersAreCheckedStoredAndCountedAgainstTheFingerprint) {
  ArchiveOrganisation o = organisation();
  SmartFolder invoices = SmartFolder::makeNew(0, Date{1700000000.5});
  // The blanks and the line break around the name are trimmed on saving, which is why the checks
  // below compare with the returned folder and not with this one.
  invoices.name = "  Invoices \n";
  EXPECT_THROW(o.saveSmartFolder(invoices), SmartFolderError);  // only a blank rule
  // The second condition is blank and does not narrow the search: both invoices are still counted.
  // It is stored all the same, so the journal entry speaks of 2 rules.
  invoices.filter = FilterNode::allOf({rule(F::subject, O::contains, "invoice"), rule(F::from, O::contains, " ")});
  SmartFolder unnamed = invoices;
  unnamed.name = " \t";
  EXPECT_THROW(o.saveSmartFolder(unnamed), SmartFolderError);
  // Neither refused save may leave a journal entry.
  EXPECT_TRUE(entries(AuditAction::smartFolderSaved).empty());

  const SmartFolder saved = o.saveSmartFolder(invoices);
  EXPECT_EQ(saved.name, "Invoices");
  EXPECT_EQ(o.smartFolders(), std::vector<SmartFolder>{saved});
  const AuditEntry entry = entries(AuditAction::smartFolderSaved).at(0);
  EXPECT_EQ(entry.subject, saved.id);
  EXPECT_EQ(entry.details.at("rules"), "2");
  // The entry carries the complete definition. Its dates are in seconds since 1970, which
  // preserves the half second of the creation time.
  EXPECT_EQ(SmartFolder::fromJSON(entry.details.at("definition"), JSONDateForm::secondsSince1970), saved);

  SmartFolderCount first = o.smartFolderCount(saved, true, false);
  EXPECT_EQ(first.count, 2);
  EXPECT_TRUE(first.isExact);
  EXPECT_FALSE(first.isStale);
  // Tags leave the count current; a new message makes it stale.
  o.applyTag("seen", "grey", {ids.at("Meeting notes")}, "anna");
  EXPECT_EQ(o.refreshStaleSmartFolderCounts({saved}).size(), 0u);
  ingest("Invoice May");
  // Three messages match by now, yet the stored 2 comes back, marked as stale, until the refresh
  // below has counted again.
  SmartFolderCount stale = o.smartFolderCount(saved, true, false);
  EXPECT_TRUE(stale.isStale);
  EXPECT_EQ(stale.count, 2);
  std::map<std::string, SmartFolderCount> refreshed = o.refreshStaleSmartFolderCounts({saved});
  EXPECT_EQ(refreshed.at(saved.id).count, 3);
  EXPECT_EQ(o.smartFolderCount(saved, false, false).count, 3);

  // Saving again keeps the creation time and drops the stored count.
  SmartFolder edited = saved;
  edited.filter = rule(F::subject, O::contains, "meeting");
  const SmartFolder resaved = o.saveSmartFolder(edited);
  EXPECT_EQ(resaved.createdAt, saved.createdAt);
  EXPECT_EQ(archive->catalog().selectValue("SELECT COUNT(*) FROM smart_folder_count").intValue(), 0);
  EXPECT_EQ(o.smartFolderCount(resaved, true, false).count, 1);

  // A filter with nothing usable counts 0 without asking the catalog.
  SmartFolderCount none = o.smartFolderCount(rule(F::subject, O::contains, "  "));
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.isExact);
  EXPECT_EQ(none.elapsed, 0.0);

  // Deleting an unknown id does not throw and is journalled too. With no stored folder to take a
  // name from, the entry says (unknown).
  o.deleteSmartFolder("no such folder");
  o.deleteSmartFolder(resaved.id);
  std::vector<AuditEntry> deleted = entries(AuditAction::smartFolderDeleted);
  ASSERT_EQ(deleted.size(), 2u);
  EXPECT_EQ(deleted[0].details.at("name"), "(unknown)");
  EXPECT_EQ(deleted[1].details.at("name"), "Invoices");
  EXPECT_TRUE(o.smartFolders().empty());
}

// The live preview's breakdown: one row per mailbox path.
TEST_F(ArchiveOrganisationTest, AFiltersMatchesAreBrokenDownByMailbox) {
  const std::int64_t archived = makeFolder(*archive, "Archive/2023");
  // INBOX then holds three invoices, March and April from SetUp and May from here, and
  // Archive/2023 holds one. Lunch matches no invoice rule and must not add to the second row.
  for (auto [subject, folder] : {std::pair{"Invoice May", inbox}, std::pair{"Invoice June", archived},
                                 std::pair{"Lunch", archived}})
    ASSERT_EQ(archive->ingest(source(plainMessage(subject)), folder).kind, IngestOutcome::Kind::stored);
  using Count = CatalogMailboxes::MailboxCount;
  ArchiveOrganisation o = organisation();

  const FilterNode invoices = rule(F::subject, O::contains, "invoice");
  EXPECT_EQ(o.mailboxBreakdown(invoices, 8), (std::vector<Count>{{"INBOX", 3}, {"Archive/2023", 1}}));
  // The limit cuts rows from the end, so the mailbox with the most matches remains.
  EXPECT_EQ(o.mailboxBreakdown(invoices, 1), (std::vector<Count>{{"INBOX", 3}}));
  // Rules whose subqueries use the aliases of the breakdown's own joins.
  const FilterNode narrowed = FilterNode::allOf({invoices, rule(F::attachmentName, O::notContains, "pdf"),
                                                 rule(F::account, O::isEqual, "work"), rule(F::subject, O::contains, "may")});
  // Of the four invoices only Invoice May passes all the conditions, so a join that multiplied
  // rows would show up as a count above 1.
  EXPECT_EQ(o.mailboxBreakdown(narrowed, 8), (std::vector<Count>{{"INBOX", 1}}));
  // A blank filter yields no rows at all, just like one that matches nothing; it must not list the
  // whole archive.
  EXPECT_TRUE(o.mailboxBreakdown(rule(F::subject, O::contains, " "), 8).empty());
  EXPECT_TRUE(o.mailboxBreakdown(rule(F::subject, O::contains, "nowhere"), 8).empty());
}

TEST_F(ArchiveOrganisationTest, ReadOnlyArchivesCountWithoutStoringAndRefuseChanges) {
  SmartFolder f = SmartFolder::makeNew(0, Date::now());
  f.name = "Meetings";
  f.filter = rule(F::subject, O::contains, "meeting");
  f = organisation().saveSmartFolder(f);
  // Stores a count, so that there is a computed_at value for the read-only run to be compared
  // with.
  organisation().smartFolderCount(f, false, true);
  const auto storedAt = archive->catalog().selectValue("SELECT computed_at FROM smart_folder_count").doubleValue();
  // The writer is closed before the folder is opened again. After the reset the fixture's helpers
  // must not be called, as they dereference archive.
  archive->close();
  archive.reset();

  MailArchive readOnly(folder.archive(), true);
  ArchiveOrganisation o(readOnly);
  EXPECT_EQ(o.smartFolderCount(f, false, true).count, 1);
  // The count was answered, but an unchanged time shows that nothing was written.
  EXPECT_EQ(readOnly.catalog().selectValue("SELECT computed_at FROM smart_folder_count").doubleValue(), storedAt);
  // Each change runs in its own closure and try block, so one refusal does not keep the others
  // from being tested.
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { o.saveSmartFolder(f); }, [&] { o.deleteSmartFolder(f.id); },
           [&] { o.applyTag("x", "grey", {1}, "anna"); }, [&] { o.saveTagRule(tagRule("r", "x", FilterNode::allOf({})), "anna"); },
           [&] { o.applyTagRuleToExisting(tagRule("r", "x", FilterNode::allOf({})), "anna"); }}) {
    try {
      attempt();
      ADD_FAILURE() << "a change went through on a read-only archive";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::readOnly);
    }
  }
}

TEST_F(ArchiveOrganisationTest, TagsAreAppliedRemovedRenamedAndDeleted) {
  ArchiveOrganisation o = organisation();
  // A name that is blank after trimming is refused before a tag comes into being.
  EXPECT_THROW(o.applyTag("   ", "red", {ids.at("Invoice March")}, "anna"), TagError);
  EXPECT_TRUE(o.tags().empty());

  // No message has the id 9999. It gets no journal entry, so there are two, while the returned
  // messageCount of 3 equals the number of ids passed.
  ArchiveTag urgent = o.applyTag(" Urgent\n", "red", {ids.at("Invoice March"), 9999, ids.at("Invoice April")}, "anna");
  EXPECT_EQ(urgent.name, "Urgent");
  EXPECT_EQ(urgent.messageCount, 3);
  std::vector<AuditEntry> applied = entries(AuditAction::tagApplied);
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[0].details.at("by"), "anna");
  // The journal names a message by its SHA-256 and not by its catalog id.
  EXPECT_EQ(applied[0].subject, archive->catalog().message(ids.at("Invoice March"))->sha256);

  // Another letter case is the same tag: recoloured, its stored name kept.
  ArchiveTag again = o.applyTag("URGENT", "blue", {ids.at("Meeting notes")}, "bob");
  EXPECT_EQ(again.id, urgent.id);
  ASSERT_EQ(o.tags().size(), 1u);
  EXPECT_EQ(o.tags()[0].name, "Urgent");
  EXPECT_EQ(o.tags()[0].colour, "blue");
  // This 3 comes from the listed tags: March, April and now Meeting notes.
  EXPECT_EQ(o.tags()[0].messageCount, 3);

  // The same id is given twice. The second removal finds no link any more, but each id passed gets
  // its entry, hence two.
  o.removeTag(urgent, {ids.at("Meeting notes"), ids.at("Meeting notes")}, "anna");
  EXPECT_TRUE(tagsOf("Meeting notes").empty());
  EXPECT_EQ(entries(AuditAction::tagRemoved).size(), 2u);

  ArchiveTag later = o.applyTag("later", "grey", {ids.at("Meeting notes")}, "anna");
  // Tag names are unique regardless of letter case, so urgent collides with Urgent. The database
  // refuses the rename, and no policyChanged entry may remain from it.
  EXPECT_THROW(o.renameTag(later, "urgent", "grey"), SQLiteError);
  EXPECT_TRUE(entries(AuditAction::policyChanged).empty());
  o.renameTag(urgent, "Pay now", "orange");
  EXPECT_EQ(tagsOf("Invoice March"), Names{"Pay now"});

  changeCatalogFile(archive->folder(), [&](Catalog& catalog) { catalog.markErased(ids.at("Invoice April"), "request"); });
  // Pay now is second, behind later; an order by name that minded letter case would put the
  // capital P first.
  const ArchiveTag payNow = o.tags().at(1);
  ASSERT_EQ(payNow.name, "Pay now");
  EXPECT_EQ(payNow.messageCount, 1);  // erased messages are not counted
  o.deleteTag(payNow, "anna");
  // The entry counts both links, including the one to the erased message, although messageCount
  // has just shown 1.
  EXPECT_EQ(entries(AuditAction::tagDeleted).at(0).details.at("messages"), "2");
  EXPECT_EQ(ArchiveOrganisation::smartFolder(later).id, "tag:" + std::to_string(later.id));
}

TEST_F(ArchiveOrganisationTest, ATagChangeThatFailsKeepsTheMessagesBeforeIt) {
  // The third link fails: the first two stay, each with its entry; the third has neither.
  changeCatalogFile(archive->folder(), [](Catalog& catalog) {
    // The condition looks at the table before each insert: with 0 or 1 links the insert passes,
    // with 2 it is aborted.
    catalog.db().execute(
      "CREATE TRIGGER third_link BEFORE INSERT ON message_tag "
      "WHEN (SELECT COUNT(*) FROM message_tag) >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  });
  ArchiveOrganisation o = organisation();
  const std::vector<std::int64_t> all{ids.at("Invoice March"), ids.at("Invoice April"), ids.at("Meeting notes")};
  EXPECT_THROW(o.applyTag("bulk", "grey", all, "anna"), SQLiteError);
  EXPECT_EQ(tagsOf("Invoice March"), Names{"bulk"});
  EXPECT_EQ(tagsOf("Invoice April"), Names{"bulk"});
  EXPECT_TRUE(tagsOf("Meeting notes").empty());
  EXPECT_EQ(entries(AuditAction::tagApplied).size(), 2u);

  // Applying a rule to archived mail stops the same way, without its run's entry.
  o.removeTag(o.tags().at(0), all, "anna");
  EXPECT_EQ(entries(AuditAction::tagRemoved).size(), 3u);  // also where the tag was not
  // A filter without conditions matches every message, so this run too attempts three links.
  EXPECT_THROW(o.applyTagRuleToExisting(tagRule("r", "ruled", FilterNode::allOf({})), "anna"), SQLiteError);
  // The removal had emptied the table, so the trigger let two links through again. Together with
  // the first run that makes 2 + 2 = 4 tagApplied entries.
  EXPECT_EQ(archive->catalog().selectValue("SELECT COUNT(*) FROM message_tag").intValue(), 2);
  EXPECT_EQ(entries(AuditAction::tagApplied).size(), 4u);
  for (const AuditEntry& entry : entries(AuditAction::policyChanged))
    EXPECT_NE(entry.subject, "tag-rule");
}

TEST_F(ArchiveOrganisationTest, TagRulesTagNewMailAtIngestAndExistingMailOnRequest) {
  ArchiveOrganisation o = organisation();
  // Rule b is saved before a at the same position, so the check on the first listed rule cannot
  // pass by order of saving.
  o.saveTagRule(tagRule("b", "finance", rule(F::subject, O::contains, "invoice"), 1, true, "blue"), "anna");
  o.saveTagRule(tagRule("a", "finance", rule(F::subject, O::contains, "invoice"), 1, true, "red"), "anna");
  o.saveTagRule(tagRule("c", "never", rule(F::subject, O::contains, "invoice"), 2, false), "anna");
  // Unlike a smart folder, a rule with only a blank condition can be saved. It tags nothing:
  // Invoice June below gets finance alone.
  o.saveTagRule(tagRule("d", "blank", rule(F::subject, O::contains, "  "), 3), "anna");
  ASSERT_EQ(o.tagRules().size(), 4u);
  EXPECT_EQ(o.tagRules()[0].id, "a");  // equal positions go by name

  // Existing mail is untouched until asked; new mail is tagged by "rule".
  EXPECT_TRUE(tagsOf("Invoice March").empty());
  ids["Invoice June"] = ingest("Invoice June");
  ids["Lunch"] = ingest("Lunch");
  EXPECT_EQ(tagsOf("Invoice June"), Names{"finance"});
  EXPECT_TRUE(tagsOf("Lunch").empty());
  std::vector<AuditEntry> applied = entries(AuditAction::tagApplied);
  ASSERT_EQ(applied.size(), 2u);  // both matching rules, one link
  EXPECT_EQ(applied[1].details.at("by"), "rule");
  // Rule a runs first and colours the tag red, then b makes it blue.
  EXPECT_EQ(o.tags()[0].colour, "blue");  // the later rule's colour
  // The result has one name for each matching rule, so finance appears twice, even though the
  // message already carries the tag.
  EXPECT_EQ(o.applyTagRules(ids.at("Invoice June"), o.tagRules(), "anna"), (std::vector<std::string>{"finance", "finance"}));

  // A disabled rule still runs on existing mail when asked.
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  // The rules are listed as a, b, c, d, so index 2 is the disabled c. It matches the March, April
  // and June invoices.
  EXPECT_EQ(o.applyTagRuleToExisting(o.tagRules()[2], "anna",
                                     [&](std::int64_t done, std::int64_t total) { progress.emplace_back(done, total); }),
            3);
  EXPECT_EQ(progress.back(), (std::pair<std::int64_t, std::int64_t>{3, 3}));
  EXPECT_EQ(tagsOf("Invoice March"), Names{"never"});
  EXPECT_EQ(o.applyTagRuleToExisting(tagRule("e", "x", rule(F::subject, O::contains, "nothing like it")), "anna"), 0);
  // Five messages are stored by now: the three from SetUp, Invoice June and Lunch.
  EXPECT_EQ(o.applyTagRuleToExisting(tagRule("f", "all", FilterNode::allOf({})), "anna"), 5);
  // Each run is a search of the archive, journalled as one; a filter without a rule is an
  // empty search, which is not.
  const std::vector<AuditEntry> searches = entries(AuditAction::searchPerformed);
  // These are the runs of c with 3 hits and of e with 0; tagging at ingest adds no search.
  ASSERT_EQ(searches.size(), 2u);
  for (const AuditEntry& search : searches) EXPECT_EQ(search.subject, "(filters only)");
  EXPECT_EQ(searches[0].details.at("hits"), "3");
  EXPECT_EQ(searches[1].details.at("hits"), "0");

  // A matching rule with a blank tag after one that works: the message is stored with the
  // earlier rule's tag; the broken rule's is missing.
  o.saveTagRule(tagRule("m", "meals", rule(F::subject, O::contains, "Lunch"), 8), "anna");
  // Position 9 puts this rule behind meals at 8, so the working rule has already run when this one
  // fails.
  const TagRule blankTag = tagRule("g", " ", rule(F::subject, O::contains, "Lunch"), 9);
  o.saveTagRule(blankTag, "anna");
  ids["Lunch again"] = ingest("Lunch again");
  EXPECT_GT(ids.at("Lunch again"), 0);
  EXPECT_EQ(tagsOf("Lunch again"), Names{"meals"});
  // Called directly, the error reaches the caller, whereas ingest still stores the message. The
  // rules ahead of the broken one have run by then, so Lunch gains meals beside the all from the
  // earlier run.
  EXPECT_THROW(o.applyTagRules(ids.at("Lunch"), o.tagRules(), "anna"), TagError);
  EXPECT_EQ(tagsOf("Lunch"), (Names{"all", "meals"}));
  EXPECT_THROW(o.applyTagRuleToExisting(blankTag, "anna"), TagError);

  // The list is read anew each time: the first call deletes a, and the second deletes b, which has
  // moved up. No enabled rule for invoices is left.
  o.deleteTagRule(o.tagRules()[0], "anna");
  o.deleteTagRule(o.tagRules()[0], "anna");
  ids["Invoice July"] = ingest("Invoice July");
  EXPECT_TRUE(tagsOf("Invoice July").empty());
}

// New mail is asked about by its own words: each message as it arrives, whatever came
// before it, under "not" as well.
TEST_F(ArchiveOrganisationTest, FullTextRulesTagNewMailByItsOwnWords) {
  ArchiveOrganisation o = organisation();
  // The upper-case fragment must find Invoice, so letter case is ignored and the beginning of a
  // word is enough.
  o.saveTagRule(tagRule("t", "invoices", rule(F::anyText, O::contains, "INVOIC"), 1), "anna");
  o.saveTagRule(tagRule("n", "others", rule(F::anyText, O::notContains, "invoic"), 2), "anna");
  // A message without the word comes before and after the one with it, so a match left over from
  // the previous message would give Lunch Monday the wrong tag.
  for (const char* subject : {"Lunch Friday", "Invoice August", "Lunch Monday"}) ids[subject] = ingest(subject);
  EXPECT_EQ(tagsOf("Lunch Friday"), Names{"others"});
  EXPECT_EQ(tagsOf("Invoice August"), Names{"invoices"});
  EXPECT_EQ(tagsOf("Lunch Monday"), Names{"others"});
}

TEST_F(ArchiveOrganisationTest, AFailedReadOfTheRulesLeavesNoRulesUntilOneChanges) {
  ArchiveOrganisation o = organisation();
  o.saveTagRule(tagRule("a", "finance", rule(F::subject, O::contains, "invoice")), "anna");
  // With the table renamed, reading the rules fails. The message below must still be stored, which
  // the ingest helper checks, only without tags.
  changeCatalogFile(archive->folder(), [](Catalog& c) { c.db().execute("ALTER TABLE tag_rule RENAME TO tag_rule_away"); });
  ids["Invoice June"] = ingest("Invoice June");
  EXPECT_TRUE(tagsOf("Invoice June").empty());
  // A bare connection: opening a Catalog would create the missing table again.
  SQLiteDatabase((archive->folder() / "catalog.sqlite").string(), false, false, "test")
      .execute("ALTER TABLE tag_rule_away RENAME TO tag_rule");
  // The table is back, but the rules are not read again on their own: the empty result of the
  // failed read stays in force.
  ids["Invoice July"] = ingest("Invoice July");
  EXPECT_TRUE(tagsOf("Invoice July").empty());
  // This rule does not match the next message. Saving it is what makes the rules load again, so
  // the older finance rule works once more.
  o.saveTagRule(tagRule("b", "other", rule(F::subject, O::contains, "lunch")), "anna");
  ids["Invoice August"] = ingest("Invoice August");
  EXPECT_EQ(tagsOf("Invoice August"), Names{"finance"});
}

TEST_F(ArchiveOrganisationTest, ARebuiltCatalogGetsSmartFoldersTagsAndRulesBack) {
  ArchiveOrganisation o = organisation();
  SmartFolder kept = SmartFolder::makeNew(0, Date{1700000000.5});
  kept.name = "Kept";
  kept.filter = rule(F::subject, O::contains, "invoice");
  kept = o.saveSmartFolder(kept);
  // A second folder with its own id, saved and then deleted, which must not return with the
  // rebuild.
  SmartFolder dropped = kept;
  dropped.id = "DROPPED";
  dropped.name = "Dropped";
  o.saveSmartFolder(dropped);
  o.deleteSmartFolder("DROPPED");
  // Saved a second time under the same id, so the rebuild has to end with one folder that has the
  // last name.
  kept.name = "Kept at last";
  kept = o.saveSmartFolder(kept);

  ArchiveTag todo = o.applyTag("todo", "red", {ids.at("Invoice March"), ids.at("Invoice April")}, "anna");
  // The new name differs from the old only in letter case, which does not count as a collision
  // with the tag itself.
  o.renameTag(todo, "Todo", "green");
  // The tag passed here still has the old spelling although it has been renamed. The removal must
  // take effect all the same, so Invoice April ends without the tag after the rebuild.
  o.removeTag(ArchiveTag{todo.id, "todo", "green", Date{}, 0}, {ids.at("Invoice April")}, "anna");
  ArchiveTag gone = o.applyTag("gone", "grey", {ids.at("Meeting notes")}, "anna");
  o.deleteTag(gone, "anna");
  o.applyTag("keep", "pink", {ids.at("Meeting notes")}, "anna");

  TagRule rule1 = tagRule("r1", "finance", rule(F::subject, O::contains, "invoice"));
  o.saveTagRule(rule1, "anna");
  o.saveTagRule(tagRule("r2", "x", FilterNode::allOf({})), "anna");
  o.deleteTagRule(tagRule("r2", "x", FilterNode::allOf({})), "anna");
  const std::vector<TagRule> rulesBefore = o.tagRules();

  MailArchive::RebuildProgress progress = archive->rebuildCatalog();
  EXPECT_EQ(progress.smartFolders, 1);
  EXPECT_EQ(progress.tags, 2);
  EXPECT_EQ(progress.tagRules, 1);
  ArchiveOrganisation after(*archive);
  EXPECT_EQ(after.smartFolders(), std::vector<SmartFolder>{kept});
  EXPECT_EQ(after.tagRules(), rulesBefore);
  // The ids map was filled before the rebuild, so these checks also need the messages to keep
  // their catalog ids.
  EXPECT_EQ(tagsOf("Invoice March"), Names{"Todo"});
  EXPECT_TRUE(tagsOf("Invoice April").empty());
  EXPECT_EQ(tagsOf("Meeting notes"), Names{"keep"});
  std::map<std::string, std::string> colours;
  for (const ArchiveTag& tag : after.tags()) colours[tag.name] = tag.colour;
  EXPECT_EQ(colours, (std::map<std::string, std::string>{{"Todo", "green"}, {"keep", "pink"}}));
  // The restored rules run at ingest.
  ids["Invoice June"] = ingest("Invoice June");
  EXPECT_EQ(tagsOf("Invoice June"), Names{"finance"});
}

TEST(TagRuleJSON, RoundTripsAndRequiresEveryKeyWithItsType) {
  // The literal is split before the last letter because e is a hexadecimal digit and would
  // otherwise be read as part of the \x9F escape.
  const TagRule original = tagRule("R-1", "Gr\xC3\xBC\xC3\x9F" "e", rule(F::subject, O::contains, "x"), 7, false);
  EXPECT_EQ(TagRule::fromJSON(original.toJSON()), original);
  TagRule renamed = original;
  renamed.name = "other";
  // Three rules go in and two remain: the copy read from JSON must be equal to the original and
  // have the same hash, while a different name makes a different rule.
  EXPECT_EQ((std::unordered_set<TagRule>{original, TagRule::fromJSON(original.toJSON()), renamed}).size(), 2u);
  const std::string json = original.toJSON();
  for (const char* key : {"\"id\"", "\"name\"", "\"filter\"", "\"tag\"", "\"colour\"", "\"enabled\"", "\"position\"",
                          "\"createdAt\"", "\"updatedAt\""}) {
    std::string renamed = json;
    // Replacing the opening quote turns "id" into "xid". The text stays valid JSON, so the error
    // can only come from the missing key.
    renamed.replace(renamed.rfind(key), 1, "\"x");  // the top-level key is no longer there
    EXPECT_THROW(TagRule::fromJSON(renamed), DecodingError) << key;
  }
  std::string wrongType = json;
  // The rule was built as disabled, which is why there is a false to replace with a string.
  wrongType.replace(wrongType.find("false"), 5, "\"no\"");
  EXPECT_THROW(TagRule::fromJSON(wrongType), DecodingError);
  TagRule notUTF8 = original;
  // The byte FF cannot occur in UTF-8, so the rule is refused on writing and not only when it is
  // read back.
  notUTF8.tag = "\xFF";
  EXPECT_THROW(notUTF8.toJSON(), DecodingError);
}
