// The smart-folder editor: its edits of the filter tree as tables, the group and rule
// editors' controls, the sheet's live count, and a saved folder listing exactly what the
// engine's own search finds.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ArchiveStore/Search/ArchiveSearch.h"
#include "SidebarTestArchive.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Views/Sheets/SmartFolderEditors.h"
#include "VellumboxApp/Views/Sheets/SmartFolderSheet.h"
#include "VellumboxApp/Views/Window/SmartFolderTree.h"

namespace vb {
namespace {

namespace tree = smartfoldertree;
using Field = FilterField;
using Op = FilterOperator;
using Match = FilterNode::Match;

// Turns the whole tree into one string, so a step can be checked by a single comparison. An "all"
// group joins its children with "and", an "any" group with "or", and a "none" group puts "not"
// before an "or" list. A group of one child prints without parentheses, and ids don't show.
std::string described(const FilterNode::Group& root) { return FilterNode(root).described(); }
// at() throws on a missing child, so a wrong index ends the test instead of reading past the
// vector.
const UUID& childID(const FilterNode::Group& group, std::size_t index) { return group.children.at(index).id(); }

// The steps share one tree and each starts from what the step before left, so their order and the
// child indexes in them depend on each other. The ids are random, which is why every step looks
// them up by position.
TEST(SmartFolderTree, AddRemoveNestAndMatchEditTheNamedGroup) {
  // A blank root already holds one rule, a subject that must contain nothing yet, so child 0
  // exists before anything is appended.
  FilterNode::Group root = tree::blankRoot();
  tree::setValue(root, childID(root, 0), "invoice");
  struct Step {
    const char* what;
    std::function<void(FilterNode::Group&)> edit;
    std::string expected;
  };
  const std::vector<Step> steps{
      {"a rule is appended blank", [](auto& r) { tree::appendRule(r, r.id); },
       "(Subject contains invoice and Subject contains )"},
      {"a group in an all group matches any",
       [](auto& r) { tree::appendGroup(r, r.id); },
       "(Subject contains invoice and Subject contains  and Subject contains )"},
      {"rules go to the nested group named",
       [](auto& r) {
         // By now the root holds the invoice rule, a blank rule and the nested group, which puts
         // the group at index 2. Its id is copied because the tree is edited before the id is
         // used.
         const UUID nested = childID(r, 2);
         // The nested group was created with a blank rule of its own, so "pdf" fills that one at
         // index 0 and the rule appended next lands at index 1, where "zip" goes.
         tree::setValue(r, childID(*r.children[2].group(), 0), "pdf");
         tree::appendRule(r, nested);
         tree::setValue(r, childID(*r.children[2].group(), 1), "zip");
       },
       "(Subject contains invoice and Subject contains  and (Subject contains pdf or Subject contains zip))"},
      {"a group in an any group matches all",
       [](auto& r) { tree::appendGroup(r, childID(r, 2)); },
       "(Subject contains invoice and Subject contains  and (Subject contains pdf or Subject contains zip or "
       "Subject contains ))"},
      {"the match changes only its group",
       [](auto& r) { tree::setMatch(r, childID(r, 2), Match::none); },
       "(Subject contains invoice and Subject contains  and not (Subject contains pdf or Subject contains zip or "
       "Subject contains ))"},
      {"removing keeps the order of the others",
       [](auto& r) { tree::removeChild(r, r.id, childID(r, 1)); },
       "(Subject contains invoice and not (Subject contains pdf or Subject contains zip or Subject contains ))"},
      {"a nested group may be emptied",
       [](auto& r) {
         // The step before removed the blank rule at index 1, so the nested group has moved from
         // index 2 to 1.
         const UUID nested = childID(r, 1);
         // Takes the first child each time and reads the group again from the root on every pass,
         // since each removal shifts the rest down.
         while (!r.children[1].group()->children.empty())
           tree::removeChild(r, nested, childID(*r.children[1].group(), 0));
       },
       "(Subject contains invoice and not ())"},
      {"an unknown id changes nothing", [](auto& r) { tree::removeChild(r, UUID::random(), childID(r, 0)); },
       "(Subject contains invoice and not ())"},
  };
  for (const Step& step : steps) {
    step.edit(root);
    EXPECT_EQ(described(root), step.expected) << step.what;
  }
  // The nested "all" group added inside the "any" one holds one blank rule.
  FilterNode::Group any = tree::blankRoot();
  // Set before appending because the new group takes the opposite of its parent's match: inside
  // "all" it would match any, inside "any" it matches all.
  any.match = Match::any;
  tree::appendGroup(any, any.id);
  // group() gives null for a child that is a rule, so this must hold before the next two lines
  // dereference it.
  ASSERT_NE(any.children[1].group(), nullptr);
  EXPECT_EQ(any.children[1].group()->match, Match::all);
  EXPECT_EQ(any.children[1].group()->children.size(), 1u);
  // What is left usable is what counts.
  EXPECT_EQ(FilterNode(root).pruned()->described(), "Subject contains invoice");
}

// An operator the new field also has is kept, otherwise the field's own first choice takes over:
// "contains" becomes "after" for a sent date, while "is empty" survives. The value stays even
// where it makes no sense for the new field, as "invoice" does for a date. It is cleared for a
// yes/no field, so going from there back to the subject starts with an empty value.
TEST(SmartFolderTree, ChangingFieldOrOperatorKeepsWhatTheNewKindAllows) {
  struct Case {
    Field from;
    Op op;
    const char* value;
    Field to;
    Op expectedOp;
    const char* expectedValue;
  };
  const std::vector<Case> cases{
      {Field::subject, Op::contains, "invoice", Field::sentDate, Op::after, "invoice"},
      {Field::subject, Op::isEmpty, "", Field::sentDate, Op::isEmpty, ""},
      {Field::subject, Op::isEqual, "10", Field::size, Op::isEqual, "10"},
      {Field::subject, Op::contains, "invoice", Field::hasAttachment, Op::isTrue, ""},
      {Field::hasAttachment, Op::isFalse, "", Field::subject, Op::contains, ""},
      {Field::subject, Op::contains, "invoice", Field::retentionClass, Op::isEqual, "invoice"},
      {Field::retentionClass, Op::isNot, "tax", Field::subject, Op::isNot, "tax"},
      {Field::sentDate, Op::inLastDays, "30", Field::attachmentCount, Op::greaterThan, "30"},
      {Field::subject, Op::contains, "x", Field::subject, Op::contains, "x"},
  };
  for (const Case& c : cases) {
    // A fresh one-rule tree for each case, so no value or operator carries over from the previous
    // one.
    FilterNode::Group root{UUID::random(), Match::all, {FilterCondition{UUID::random(), c.from, c.op, c.value}}};
    const UUID rule = childID(root, 0);
    tree::chooseField(root, rule, c.to);
    // The rule is found by the id it had before, which also shows that changing the field keeps
    // the rule's identity.
    const FilterCondition* changed = tree::findRule(root, rule);
    EXPECT_EQ(changed->field, c.to);
    EXPECT_EQ(changed->op, c.expectedOp) << filterfield::label(c.from) << " → " << filterfield::label(c.to);
    EXPECT_EQ(changed->value, c.expectedValue) << filterfield::label(c.from) << " → " << filterfield::label(c.to);
  }
  // An operator that takes no value keeps the value for when one comes back.
  FilterNode::Group root{UUID::random(), Match::all,
                         {FilterCondition{UUID::random(), Field::subject, Op::contains, "invoice"}}};
  // Unlike a change to a yes/no field, which clears the value, a change of operator within the
  // same field leaves "invoice" stored while it is not in use.
  tree::chooseOperator(root, childID(root, 0), Op::isEmpty);
  tree::chooseOperator(root, childID(root, 0), Op::contains);
  EXPECT_EQ(tree::findRule(root, childID(root, 0))->value, "invoice");

  // The operator decides here, not the field: counting days asks for "days" even on the subject.
  EXPECT_EQ(tree::placeholder(Field::subject, Op::inLastDays), "days");
  // A number of days is told with its unit, in the form its count takes.
  for (const auto& [value, expected] : std::vector<std::pair<std::string, std::string>>{
           {"90", "Date sent is in the last 90 days"}, {"1", "Date sent is in the last 1 day"},
           {"soon", "Date sent is in the last soon days"}})
    EXPECT_EQ(filtertext::described(FilterNode(FilterCondition{UUID::random(), Field::sentDate, Op::inLastDays, value})),
              expected);
  EXPECT_EQ(tree::placeholder(Field::sentDate, Op::after), "2025-03-03");
  EXPECT_EQ(tree::placeholder(Field::header, Op::contains), "X-Spam-Flag: YES");
  // Compared as a list, so the order of the sections is checked as well as their names.
  std::vector<std::string> sections;
  for (const auto& section : tree::fieldSections()) sections.push_back(section.name);
  EXPECT_EQ(sections,
            (std::vector<std::string>{"Content", "People", "Location", "Attachments", "Message", "Compliance"}));
}

// Runs the real sheet over a test archive. The base class supplies the model, open() and drain().
// A test that wants a seeded or existing folder must ask the organisation model for it before
// calling sheet(), because the sheet takes up what it finds there when it is built.
class SmartFolderEditor : public ::testing::Test, public sidebartest::SidebarArchive {
 protected:
  void SetUp() override {
    open();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests may dereference
    // the archive without checking again.
    ASSERT_TRUE(model->archive());
  }
  std::unique_ptr<SmartFolderSheet> sheet() {
    auto made = std::make_unique<SmartFolderSheet>(model->organisation(), nullptr);
    made->show();
    return made;
  }
  // Long enough for the sheet to have counted after its pause.
  void waitForPreview() {
    // qWait keeps handling events while it waits, so the sheet's delayed count can start; a plain
    // sleep would block it. The extra 50 ms leaves room for a late timer.
    QTest::qWait(SmartFolderSheet::previewDelayMilliseconds + 50);
    drain();
  }
  // Nested groups carry the same object name, but findChild looks at direct children before going
  // deeper, so the outermost group is the one returned.
  static QWidget* rootEditor(SmartFolderSheet& sheet) {
    return sheet.findChild<QWidget*>(QStringLiteral("GroupEditor"));
  }
  template <class Widget>
  static std::vector<Widget*> direct(QWidget* parent, const char* name) {
    // Restricted to direct children because nested groups reuse the same object names; a recursive
    // search would mix their buttons and rules with those of the group asked about. Qt lists
    // children in the order they were added, so front and back are the first and last row.
    const QList<Widget*> found = parent->findChildren<Widget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    return std::vector<Widget*>(found.begin(), found.end());
  }
};

TEST_F(SmartFolderEditor, GroupAndRuleControlsEditTheTree) {
  auto editor = sheet();
  // The new sheet's one rule has no value, so there is nothing to count and the line gives a hint
  // instead of a number.
  EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("countLine"))->text(),
            QStringLiteral("Add a rule to see how many messages match"));
  EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("confirm"))->isEnabled());
  EXPECT_EQ(editor->findChild<QPushButton*>(QStringLiteral("confirm"))->text(), QStringLiteral("Create"));
  // The root keeps its one child.
  EXPECT_FALSE(direct<QToolButton>(rootEditor(*editor), "removeRow").front()->isEnabled());

  direct<QToolButton>(rootEditor(*editor), "addRule").front()->click();
  // Lets the sheet rebuild its editors. Widget pointers taken before a change must not be used
  // after this call.
  QApplication::processEvents();
  ASSERT_EQ(editor->root().children.size(), 2u);
  // With two children either one may go, so both buttons are enabled.
  for (QToolButton* remove : direct<QToolButton>(rootEditor(*editor), "removeRow")) EXPECT_TRUE(remove->isEnabled());

  // Nesting stops at four levels of groups, the root included; the editors are drawn anew
  // after each change, so each level is looked up again from the root.
  const auto groupAt = [&](int depth) {
    QWidget* group = rootEditor(*editor);
    for (int level = 0; level < depth && group != nullptr; ++level) {
      const std::vector<QWidget*> nested = direct<QWidget>(group, "GroupEditor");
      group = nested.empty() ? nullptr : nested.back();
    }
    return group;
  };
  // The clicks at depths 0, 1 and 2 create groups at depths 1, 2 and 3. With the root that makes
  // four levels, so the group at depth 3 may still add rules but offers no button for another
  // group.
  for (int depth = 0; depth < 3; ++depth) {
    ASSERT_NE(groupAt(depth), nullptr);
    direct<QToolButton>(groupAt(depth), "addGroup").front()->click();
    QApplication::processEvents();
  }
  QWidget* group = groupAt(3);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(direct<QToolButton>(group, "addGroup").empty());
  EXPECT_FALSE(direct<QToolButton>(group, "addRule").empty());
  EXPECT_EQ(FilterNode(editor->root()).depth(), 4);

  // An operator without a value hides the value field.
  QWidget* rule = direct<QWidget>(rootEditor(*editor), "RuleEditor").front();
  auto* op = rule->findChild<QComboBox*>(QStringLiteral("operator"));
  op->setCurrentIndex(op->findText(QStringLiteral("is empty")));
  // QComboBox sends activated() only when a user picks an entry, not on setCurrentIndex(), so the
  // test sends it by hand to make the editor take the choice.
  emit op->activated(op->currentIndex());
  QApplication::processEvents();
  // Looked up again because the choice of operator replaced the rule's editor.
  rule = direct<QWidget>(rootEditor(*editor), "RuleEditor").front();
  EXPECT_EQ(rule->findChild<QLineEdit*>(QStringLiteral("value")), nullptr);
  EXPECT_EQ(editor->root().children.front().rule()->op, Op::isEmpty);

  // A retention-class rule picks from the archive's classes; a blank one shows the first
  // and stays incomplete until one is chosen.
  rule = direct<QWidget>(rootEditor(*editor), "RuleEditor").back();
  // The fields hang in a menu under a button, so the choice is made by triggering the menu entry.
  // back() is the second of the root's two rules, since nested groups are not rule editors.
  for (QAction* entry : rule->findChild<QPushButton*>(QStringLiteral("field"))->menu()->actions())
    if (entry->text() == QStringLiteral("Retention class")) entry->trigger();
  QApplication::processEvents();
  // The root holds two rules and then the nested group, so index 1 is the rule just changed. The
  // id is copied and the rule looked up by it from here on.
  const UUID retentionRule = editor->root().children.at(1).id();
  ASSERT_NE(tree::findRule(editor->root(), retentionRule), nullptr);
  auto* classes = direct<QWidget>(rootEditor(*editor), "RuleEditor").back()->findChild<QComboBox*>(
      QStringLiteral("retentionClass"));
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes->currentText(), QStringLiteral("Business"));
  // What the box displays and what the rule stores differ at this point: the box reads "Business"
  // while the value is still empty.
  EXPECT_EQ(tree::findRule(editor->root(), retentionRule)->value, "");
  EXPECT_EQ(tree::findRule(editor->root(), retentionRule)->op, Op::isEqual);
  // The entry's data holds the stored name "accounting", separate from the text it shows, so the
  // entry is found by data.
  classes->setCurrentIndex(classes->findData(QStringLiteral("accounting")));
  emit classes->activated(classes->currentIndex());
  EXPECT_EQ(tree::findRule(editor->root(), retentionRule)->value, "accounting");
  EXPECT_EQ(RuleEditor::retentionClasses(model->organisation()),
            (std::vector<std::string>{"business", "accounting", "contract", "personnel", "transient"}));
}

TEST_F(SmartFolderEditor, SavedFolderListsWhatTheEngineFinds) {
  // Starts the sheet with a rule for the account and a second, blank rule. The blank one has no
  // effect on the count, so all five messages of the account match: three in INBOX and two in Q1.
  model->organisation().newSmartFolderSeededWithAccount("work");
  auto editor = sheet();
  waitForPreview();
  ASSERT_TRUE(editor->preview());
  EXPECT_EQ(editor->preview()->count, 5);
  EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("countLine"))->text(), QStringLiteral("5 messages match"));
  EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("mailboxLine"))->text(), QStringLiteral("INBOX 3  ·  Q1 2"));

  // Narrowed to subjects holding "invoice" in the second, blank rule.
  QWidget* second = direct<QWidget>(rootEditor(*editor), "RuleEditor").back();
  // Typing key by key goes through the field's own signals, as a user's typing does, and so starts
  // a new count.
  QTest::keyClicks(second->findChild<QLineEdit*>(QStringLiteral("value")), QStringLiteral("invoice"));
  waitForPreview();
  EXPECT_EQ(editor->preview()->count, 3);
  QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("name")), QStringLiteral("Work invoices"));
  ASSERT_TRUE(editor->findChild<QPushButton*>(QStringLiteral("confirm"))->isEnabled());
  editor->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
  // The checks below need the save, the new selection and the folder's listing to have finished.
  drain();

  ASSERT_EQ(model->organisation().smartFolders().size(), 1u);
  const SmartFolder saved = model->organisation().smartFolders().front();
  EXPECT_EQ(saved.name, "Work invoices");
  // Saving also selects the new folder, which is what fills the message list read next.
  EXPECT_EQ(model->selection(), SidebarSelection::smartFolder(saved.id));
  // Sets of ids, so the two results are compared without regard to their order.
  std::set<std::int64_t> listed;
  for (const MessageRow& row : model->search().messages()) listed.insert(row.id);
  std::set<std::int64_t> found;
  for (const SearchHit& hit :
       ArchiveSearch(*model->archive()).search("subject:invoice", 100, 0, SearchQuery::Sort::dateDescending).hits)
    found.insert(hit.message.id);
  // Without this size check two empty results would agree with each other and the comparison would
  // prove nothing.
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed, found);
  // The sidebar's count must agree with the three messages listed.
  EXPECT_EQ(model->organisation().smartFolderCounts().at(saved.id).count, 3);
}

TEST_F(SmartFolderEditor, EditingAFolderKeepsItsGroupAndOffersArchiveValues) {
  SmartFolder single = SmartFolder::makeNew(0, Date::now());
  single.name = "Lunch";
  // The filter is a bare rule, not a group, to exercise the wrapping the sheet does for its
  // editors.
  single.filter = FilterCondition{UUID::random(), Field::subject, Op::isEqual, "Lunch"};
  model->organisation().editSmartFolder(single);
  auto editor = sheet();
  EXPECT_EQ(editor->findChild<QPushButton*>(QStringLiteral("confirm"))->text(), QStringLiteral("Save"));
  // A single rule is edited inside a new "all" group.
  ASSERT_EQ(editor->root().children.size(), 1u);
  EXPECT_EQ(editor->root().match, Match::all);
  // The wrapping leaves the rule itself as it was.
  EXPECT_EQ(editor->root().children.front(), single.filter);
  waitForPreview();
  EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("countLine"))->text(), QStringLiteral("One message matches"));

  EXPECT_EQ(RuleEditor::suggestions(Field::folder, model->organisation()), (std::vector<std::string>{"INBOX", "Q1", "Sent Items"}));
  // The expected suggestions are in alphabetical order.
  EXPECT_EQ(RuleEditor::suggestions(Field::account, model->organisation()), (std::vector<std::string>{"old", "work"}));
  EXPECT_TRUE(RuleEditor::suggestions(Field::tag, model->organisation()).empty());
  EXPECT_EQ(RuleEditor::suggestions(Field::flag, model->organisation()).size(), 5u);
  // A mailbox name is cut to what follows its last slash, so "Projects/Audit/Q1" becomes "Q1". A
  // dot does not split it, so "INBOX.Projects" stays whole.
  EXPECT_EQ(SmartFolderSheet::mailboxLine({{"Projects/Audit/Q1", 3}, {"INBOX.Projects", 2}}),
            QStringLiteral("Q1 3  ·  INBOX.Projects 2"));
}

}  // namespace
}  // namespace vb
