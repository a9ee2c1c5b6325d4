// What stands beside a message: its notes (each change journalled), its tag chips with the
// add menu and the new-tag popover, the new-tag sheet, and the wrapping row the chips sit in.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "MessageListTestSupport.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/ReadingPaneText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/WrappingRow.h"
#include "VellumboxApp/Views/Common/ColourSwatches.h"
#include "VellumboxApp/Views/Common/FlowLayout.h"
#include "VellumboxApp/Views/Reading/MessageNotesView.h"
#include "VellumboxApp/Views/Reading/MessageTagsView.h"
#include "VellumboxApp/Views/Sheets/NewTagSheet.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

namespace vb {
namespace {

using listtest::message;

// Opens an archive with three messages and reads the chips of a tag view, so that tests can
// compare tag names instead of widgets.
class MessageAnnotationTest : public listtest::ListFixture {
 protected:
  std::int64_t firstID = 0;

  void openWithMessages(bool readOnlyAfterwards = false) {
    openArchive([](MailArchive& archive) {
      listtest::put(archive, message(1, "Alpha"));
      listtest::put(archive, message(2, "Beta"));
      listtest::put(archive, message(3, "Gamma"));
    });
    (void)readOnlyAfterwards;
    // The id is taken from the first message in the search model's list, which need not be the
    // message that was put in first. Call this method before using firstID, which is 0 until then.
    firstID = model->search().messages().front().id;
  }

  // The pointers belong to the view. Take them again after a change to the tags instead of keeping
  // them, since the view may build new chips.
  static std::vector<TagChip*> chips(const MessageTagsView& tags) {
    std::vector<TagChip*> found;
    for (QWidget* widget : tags.findChildren<QWidget*>(QStringLiteral("tagChip")))
      if (auto* chip = dynamic_cast<TagChip*>(widget)) found.push_back(chip);
    return found;
  }

  std::vector<std::string> chipNames(const MessageTagsView& tags) const {
    std::vector<std::string> names;
    for (const TagChip* chip : chips(tags)) names.push_back(chip->tag().name);
    return names;
  }
};

TEST_F(MessageAnnotationTest, NotesAreAddedEditedAndRemovedWithJournalEntries) {
  openWithMessages();
  // The view works on the parts of the shared model, so notes written through it end up in the
  // archive and its journal. Here and below, drain() runs before the effect of a change is
  // checked.
  MessageNotesView notes(model->reading(), model->organisation(), model->search(), firstID, nullptr);
  notes.show();
  drain();
  EXPECT_TRUE(notes.notes().empty());
  EXPECT_NE(notes.findChild<QToolButton*>(QStringLiteral("addNote")), nullptr);

  notes.openComposer();
  ASSERT_NE(notes.composerField(), nullptr);
  auto* add = notes.findChild<QPushButton*>(QStringLiteral("addNoteConfirm"));
  // Blanks and line breaks alone count as no text, so Add stays disabled.
  notes.composerField()->setPlainText(QStringLiteral("  \n "));
  EXPECT_FALSE(add->isEnabled());
  // Blank space is trimmed at both ends only; the empty line between the two paragraphs belongs to
  // the note and stays.
  notes.composerField()->setPlainText(QStringLiteral("\n  Call the client.\n\nThen file it.  \n"));
  EXPECT_TRUE(add->isEnabled());
  add->click();
  drain();
  ASSERT_EQ(notes.notes().size(), 1u);
  EXPECT_FALSE(notes.isWriting());
  EXPECT_EQ(notes.notes()[0].body, "Call the client.\n\nThen file it.");
  EXPECT_EQ(notes.notes()[0].author, currentUserName());
  EXPECT_EQ(journalled(AuditAction::noteAdded), 1);
  // With a note the header counts it and carries the plus; the "Add a note" button is gone.
  EXPECT_EQ(notes.findChild<QLabel*>(QStringLiteral("noteCount"))->text(), QStringLiteral("1"));
  EXPECT_NE(notes.findChild<QToolButton*>(QStringLiteral("addNotePlus")), nullptr);
  EXPECT_EQ(notes.findChild<QToolButton*>(QStringLiteral("addNote")), nullptr);

  // An edit to the same text closes the editor and records nothing.
  const MessageNote first = notes.notes()[0];
  // The new text differs from the stored one by two trailing blanks. Trimming comes before the
  // comparison, so nothing has changed and no journal entry may appear.
  notes.beginEdit(first);
  notes.editorField()->setPlainText(QStringLiteral("Call the client.\n\nThen file it.  "));
  notes.commitEdit();
  drain();
  EXPECT_FALSE(notes.editing());
  EXPECT_EQ(journalled(AuditAction::noteEdited), 0);
  notes.beginEdit(first);
  notes.editorField()->setPlainText(QStringLiteral("Called; filed."));
  notes.findChild<QPushButton*>(QStringLiteral("saveEdit"))->click();
  drain();
  EXPECT_EQ(notes.notes()[0].body, "Called; filed.");
  const std::vector<AuditEntry> edits = model->archive()->journal().recent(10, AuditAction::noteEdited);
  ASSERT_EQ(edits.size(), 1u);
  // An edit entry holds the text before and after, so an overwritten note can still be read in the
  // journal.
  EXPECT_EQ(edits[0].details.at("was"), "Call the client.\n\nThen file it.");
  EXPECT_EQ(edits[0].details.at("note"), "Called; filed.");

  notes.remove(notes.notes()[0]);
  drain();
  EXPECT_TRUE(notes.notes().empty());
  const std::vector<AuditEntry> removals = model->archive()->journal().recent(10, AuditAction::noteRemoved);
  ASSERT_EQ(removals.size(), 1u);
  // After a removal the journal entry is where the last text remains, together with the id of the
  // message it stood beside.
  EXPECT_EQ(removals[0].details.at("was"), "Called; filed.");
  EXPECT_EQ(removals[0].details.at("message_id"), std::to_string(firstID));
}

// Return in the composer or the editor presses Add or Save, and nothing while the text is
// blank; Shift+Return writes a new line into the note.
TEST_F(MessageAnnotationTest, ReturnAddsOrSavesTheNoteAndShiftReturnWritesANewLine) {
  openWithMessages();
  MessageNotesView notes(model->reading(), model->organisation(), model->search(), firstID, nullptr);
  notes.show();
  drain();
  notes.openComposer();
  QPlainTextEdit* composer = notes.composerField();
  ASSERT_NE(composer, nullptr);
  QTest::keyClicks(composer, QStringLiteral("  "));
  // Return on blank text is swallowed: no note appears, the composer stays open, and no line break
  // is added to the two blanks.
  QTest::keyClick(composer, Qt::Key_Return);
  drain();
  EXPECT_TRUE(notes.notes().empty());
  EXPECT_TRUE(notes.isWriting());
  EXPECT_EQ(composer->toPlainText(), QStringLiteral("  "));
  composer->clear();
  QTest::keyClicks(composer, QStringLiteral("Call Anna"));
  QTest::keyClick(composer, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(composer, QStringLiteral("about the minutes"));
  drain();
  EXPECT_TRUE(notes.notes().empty());
  EXPECT_EQ(composer->toPlainText(), QStringLiteral("Call Anna\nabout the minutes"));
  // Enter on the number pad is another key code and arrives with the keypad modifier, so it is
  // tested apart from Return. It must add the note too.
  QTest::keyClick(composer, Qt::Key_Enter, Qt::KeypadModifier);
  drain();
  ASSERT_EQ(notes.notes().size(), 1u);
  EXPECT_EQ(notes.notes()[0].body, "Call Anna\nabout the minutes");
  EXPECT_FALSE(notes.isWriting());

  notes.beginEdit(notes.notes()[0]);
  QPlainTextEdit* editor = notes.editorField();
  ASSERT_NE(editor, nullptr);
  // Emptying the editor and pressing Return neither saves an empty note nor removes the note; the
  // editor stays open.
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClick(editor, Qt::Key_Return);
  drain();
  EXPECT_TRUE(notes.editing());
  QTest::keyClicks(editor, QStringLiteral("Called"));
  QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(editor, QStringLiteral("filed"));
  QTest::keyClick(editor, Qt::Key_Return);
  drain();
  EXPECT_FALSE(notes.editing());
  ASSERT_EQ(notes.notes().size(), 1u);
  EXPECT_EQ(notes.notes()[0].body, "Called\nfiled");
  // One entry of each kind for the whole test: the refused presses of Return and the new lines
  // recorded nothing.
  EXPECT_EQ(journalled(AuditAction::noteAdded), 1);
  EXPECT_EQ(journalled(AuditAction::noteEdited), 1);
}

// A note added elsewhere (in another window of the archive; here through the model) shows
// at once beside the message, and the note being written here stays.
TEST_F(MessageAnnotationTest, ANoteAddedElsewhereShowsAndTheNoteBeingWrittenStays) {
  openWithMessages();
  MessageNotesView notes(model->reading(), model->organisation(), model->search(), firstID, nullptr);
  notes.show();
  drain();
  notes.openComposer();
  ASSERT_NE(notes.composerField(), nullptr);
  notes.composerField()->setPlainText(QStringLiteral("Half a thought"));
  // The note goes in through the model and not through this view, so the view can learn of it only
  // from the model's change.
  model->reading().addNote(firstID, QStringLiteral("Asked for by counsel"), model.get(), {});
  drain();
  ASSERT_EQ(notes.notes().size(), 1u);
  EXPECT_EQ(notes.notes()[0].body, "Asked for by counsel");
  EXPECT_TRUE(notes.isWriting());
  // The field is asked for again because the view may have rebuilt it. What counts is that the
  // half-written text is still there.
  ASSERT_NE(notes.composerField(), nullptr);
  EXPECT_EQ(notes.composerField()->toPlainText(), QStringLiteral("Half a thought"));
}

TEST_F(MessageAnnotationTest, AFailedNoteKeepsTheComposerAndReportsTheError) {
  openWithMessages();
  // No message has this id. The view opens all the same, and the error comes only when the note is
  // stored.
  MessageNotesView notes(model->reading(), model->organisation(), model->search(), 987654, nullptr);
  drain();
  notes.openComposer();
  notes.composerField()->setPlainText(QStringLiteral("For a message that is not there"));
  notes.add();
  drain();
  // A note that could not be stored stays in the composer, so the writer can try again without
  // typing it anew.
  EXPECT_TRUE(notes.isWriting());
  EXPECT_EQ(notes.composerField()->toPlainText(), QStringLiteral("For a message that is not there"));
  ASSERT_TRUE(model->errorMessage());
  EXPECT_EQ(*model->errorMessage(), QStringLiteral("Message 987654 is not in the catalog"));
}

TEST_F(MessageAnnotationTest, InitialsAndTheEditedMarker) {
  // Initials come from the first two words, so "anna maria berg" gives AM. Words are split at
  // blanks and not at tabs, which is why "anna\tberg" gives a single A. Letters are taken as whole
  // characters, so é becomes É, and a name without letters gives a question mark.
  const struct {
    const char* author;
    const char* initials;
  } cases[] = {{"", "?"}, {"   ", "?"}, {"anna", "A"}, {"anna berg", "AB"}, {"anna maria berg", "AM"},
               {"anna\tberg", "A"}, {"élodie", "É"}};
  for (const auto& c : cases)
    EXPECT_EQ(readingpane::initials(c.author), c.initials) << c.author;

  // The second argument stands for the present time. An update one second after creation does not
  // count as an edit, one after 1.5 seconds does. The "just now" wording holds at 44 seconds after
  // the edit and has ended at 45.
  MessageNote note;
  note.createdAt = Date::fromSecondsSince1970(1'000'000);
  note.updatedAt = note.createdAt.addingSeconds(1);
  EXPECT_FALSE(editedMarker(note, note.createdAt.addingSeconds(60)));
  note.updatedAt = note.createdAt.addingSeconds(1.5);
  EXPECT_EQ(editedMarker(note, note.updatedAt.addingSeconds(44)), QStringLiteral("edited just now"));
  const std::optional<QString> later = editedMarker(note, note.updatedAt.addingSeconds(45));
  ASSERT_TRUE(later);
  EXPECT_NE(*later, QStringLiteral("edited just now"));
}

TEST_F(MessageAnnotationTest, TagsAreAddedByChipMenuAndByTheNewTagPopover) {
  openWithMessages();
  // tagsForSelection further down answers for the selected messages, so the message has to be
  // selected as well as shown in the view.
  model->setSelectedMessageIDs({firstID});
  drain();
  MessageTagsView tags(model->organisation(), model->search(), firstID, nullptr);
  tags.resize(300, 60);
  tags.show();
  drain();
  EXPECT_TRUE(chipNames(tags).empty());
  // The button carries its word while the message has no tag. Once there is a chip the text is
  // empty, as checked below.
  EXPECT_EQ(tags.addButton()->text(), QStringLiteral("Tag"));

  // The popover: blank names keep Add disabled, a name with blanks around it is accepted.
  tags.addButton()->menu()->aboutToShow();
  // The menu is filled when it is about to show, and emitting that signal fills it without opening
  // it. In an archive without tags it holds one action, which opens the popover.
  ASSERT_EQ(tags.addButton()->menu()->actions().size(), 1);
  tags.addButton()->menu()->actions().front()->trigger();
  ASSERT_NE(tags.newTagPopover(), nullptr);
  EXPECT_EQ(tags.newTagSwatches()->chosen(), QStringLiteral("blue"));
  tags.newTagField()->setText(QStringLiteral(" \t "));
  EXPECT_FALSE(tags.newTagAddButton()->isEnabled());
  // Called directly because the disabled button cannot be clicked. The method itself must refuse
  // the blank name and leave the popover open.
  tags.createTag();
  EXPECT_TRUE(tags.newTagPopover()->isVisible());
  tags.newTagField()->setText(QStringLiteral("  Orchard  "));
  tags.newTagSwatches()->swatch(QStringLiteral("red"))->click();
  tags.newTagAddButton()->click();
  drain();
  EXPECT_FALSE(tags.newTagPopover()->isVisible());
  EXPECT_EQ(chipNames(tags), (std::vector<std::string>{"Orchard"}));
  EXPECT_EQ(model->organisation().tagsForSelection().front().colour, "red");
  EXPECT_EQ(tags.addButton()->text(), QString());
  // A new popover starts empty and blue again.
  tags.beginNewTag();
  EXPECT_TRUE(tags.newTagField()->text().isEmpty());
  EXPECT_EQ(tags.newTagSwatches()->chosen(), QStringLiteral("blue"));
  tags.newTagPopover()->hide();

  // The add menu offers the archive's other tags under "Existing".
  model->organisation().applyTag("Board", "purple", {model->search().messages()[1].id});
  drain();
  QMenu* menu = tags.addButton()->menu();
  menu->aboutToShow();
  std::vector<std::string> offered;
  for (QAction* action : menu->actions()) offered.push_back(utf8(action->text()));
  // Orchard is not offered, since this message already has it. The heading is an action too, so
  // Board stands at index 1.
  EXPECT_EQ(offered, (std::vector<std::string>{"Existing", "Board", "New Tag…"}));
  menu->actions()[1]->trigger();
  drain();
  // Board was applied after Orchard but comes first, so the chips do not follow the order in which
  // tags were added.
  EXPECT_EQ(chipNames(tags), (std::vector<std::string>{"Board", "Orchard"}));
  // Three entries: Orchard on this message, Board on the second message, and Board on this one.
  EXPECT_EQ(journalled(AuditAction::tagApplied), 3);

  // The chip's × takes the tag off this message.
  TagChip* board = nullptr;
  for (TagChip* chip : chips(tags))
    if (chip->tag().name == "Board") board = chip;
  ASSERT_NE(board, nullptr);
  board->removeButton()->click();
  drain();
  EXPECT_EQ(chipNames(tags), (std::vector<std::string>{"Orchard"}));
}

TEST_F(MessageAnnotationTest, NewTagSheetNamesColoursAndAppliesATag) {
  openWithMessages();
  // The tag already exists on the third message, so the sheet meets a name that is taken and a
  // target that already has it.
  model->organisation().applyTag("Project", "green", {model->search().messages()[2].id});
  drain();
  QWidget window;
  model->organisation().beginNewTag({model->search().messages()[0], model->search().messages()[1], model->search().messages()[2]});
  // The sheet has a parent and is also held by a unique_ptr. That works because it is declared
  // after the window and so destroyed first, which takes it off the parent's list of children.
  std::unique_ptr<QDialog> sheet(makeNewTagSheet(model->organisation(), &window));
  auto* confirm = sheet->findChild<QPushButton*>(QStringLiteral("confirm"));
  auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("tagName"));
  auto* notice = sheet->findChild<QLabel*>(QStringLiteral("existingTagNotice"));
  EXPECT_EQ(confirm->text(), QStringLiteral("Tag 3 Messages"));
  EXPECT_FALSE(confirm->isEnabled());
  // A blank name keeps the button disabled. The notice compares the typed text without regard to
  // case but with its blanks, so "project" shows it and " Project" does not.
  const struct {
    const char* typed;
    bool enabled;
    bool notice;
  } cases[] = {{"   ", false, false}, {"project", true, true}, {" Project", true, false}, {"Other", true, false}};
  for (const auto& c : cases) {
    name->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(confirm->isEnabled(), c.enabled) << c.typed;
    // The sheet is never shown, so isVisible would be false throughout; isVisibleTo looks at the
    // label's state within the sheet.
    EXPECT_EQ(notice->isVisibleTo(sheet.get()), c.notice) << c.typed;
  }
  sheet->findChild<QAbstractButton*>(QStringLiteral("swatch-red"))->click();
  EXPECT_EQ(model->organisation().newTagColour(), QStringLiteral("red"));
  name->setText(QStringLiteral(" Project"));
  confirm->click();
  drain();
  EXPECT_TRUE(model->organisation().taggingTargets().empty());
  // The typed " Project" is trimmed and joins the existing tag instead of creating a second one.
  // The tag turns from green to red, and its count is 3, because the third message, tagged before,
  // is not counted twice.
  ASSERT_EQ(model->organisation().tags().size(), 1u);
  EXPECT_EQ(model->organisation().tags()[0].colour, "red");
  EXPECT_EQ(model->organisation().tags()[0].messageCount, 3);

  // With a single target the button reads "Add Tag" instead of giving a count.
  model->organisation().beginNewTag({model->search().messages()[0]});
  std::unique_ptr<QDialog> single(makeNewTagSheet(model->organisation(), &window));
  EXPECT_EQ(single->findChild<QPushButton*>(QStringLiteral("confirm"))->text(), QStringLiteral("Add Tag"));
}

TEST(MessageListWrapping, MeasuresAndPlacesLikeWordsInAParagraph) {
  using Size = WrappingRow::Size;
  using Point = WrappingRow::Point;
  // With a spacing of 5, 50 + 5 + 45 is exactly 100 and stays on one line, while 50 + 5 + 46 is
  // 101 and wraps. The height is then 18 + 5 + 20 = 43. A line is as high as its tallest item, so
  // after items of 10 and 20 the next line starts at 25. An item wider than the row gets a line of
  // its own, and the reported width stops at the 100 offered.
  const struct {
    std::optional<double> width;
    std::vector<Size> items;
    Size size;
    std::vector<Point> places;
  } cases[] = {
      {100, {}, {0, 0}, {}},
      {std::nullopt, {}, {0, 0}, {}},
      // An open width: one line, no spacing after its last item.
      {std::nullopt, {{40, 10}, {30, 10}, {20, 10}}, {100, 10}, {{0, 0}, {45, 0}, {80, 0}}},
      {100, {{50, 18}, {45, 18}}, {100, 18}, {{0, 0}, {55, 0}}},
      {100, {{50, 18}, {46, 20}}, {50, 43}, {{0, 0}, {0, 23}}},
      {100, {{150, 10}, {20, 10}}, {100, 25}, {{0, 0}, {0, 15}}},
      {100, {{30, 10}, {30, 20}, {60, 10}}, {65, 35}, {{0, 0}, {35, 0}, {0, 25}}},
      {500, {{20, 10}}, {20, 10}, {{0, 0}}},
  };
  const WrappingRow row{5};
  for (const auto& c : cases) {
    EXPECT_EQ(row.sizeThatFits(c.width, c.items), c.size);
    // Placing takes a left edge, a right edge and a top, so it needs a definite width.
    if (c.width) {
      EXPECT_EQ(row.place(0, *c.width, 0, c.items), c.places);
    }
  }
  // Placing inside bounds keeps their origin.
  EXPECT_EQ(row.place(10, 110, 7, {{50, 18}, {46, 20}}), (std::vector<Point>{{10, 7}, {10, 30}}));

  // A row that reports the proposal breaks its lines alike but takes every width it is given,
  // and with none, its one line with a spacing after the last item.
  const WrappingRow taking{5, WrappingRow::Measure::proposal};
  // The open width gives 40 + 5 + 30 + 5 + 20 + 5 = 105, five more than in the table above. With a
  // width given, the height still comes from the wrapped lines, and the width is the one offered.
  const struct {
    std::optional<double> width;
    std::vector<Size> items;
    Size size;
  } proposals[] = {
      {100, {}, {100, 0}},
      {std::nullopt, {}, {0, 0}},
      {std::nullopt, {{40, 10}, {30, 10}, {20, 10}}, {105, 10}},
      {100, {{50, 18}, {46, 20}}, {100, 43}},
      {500, {{20, 10}}, {500, 10}},
  };
  for (const auto& c : proposals) {
    EXPECT_EQ(taking.sizeThatFits(c.width, c.items), c.size);
  }
  EXPECT_EQ(taking.place(0, 100, 0, {{50, 18}, {46, 20}}), (std::vector<Point>{{0, 0}, {0, 23}}));
}

TEST(MessageListWrapping, FlowLayoutWrapsWidgetsAndGrowsInHeight) {
  QWidget holder;
  auto* flow = new FlowLayout(5, &holder);
  std::vector<QWidget*> items;
  for (int width : {50, 46, 30}) {
    auto* item = new QWidget(&holder);
    item->setFixedSize(width, 18);
    flow->addWidget(item);
    items.push_back(item);
  }
  // The items 50 and 46 need 101 with the spacing, so the second starts a new line. There 46 + 5 +
  // 30 is 81, and two lines are enough. At 200 all three fit, needing 136.
  EXPECT_EQ(flow->heightForWidth(100), 18 + 5 + 18);
  EXPECT_EQ(flow->heightForWidth(200), 18);
  EXPECT_EQ(flow->sizeHint().width(), 50 + 5 + 46 + 5 + 30);
  // Setting the geometry places the items at once, without showing the holder. The third item
  // starts at 46 + 5 = 51 on the second line.
  flow->setGeometry(QRect(0, 0, 100, 41));
  EXPECT_EQ(items[1]->geometry().topLeft(), QPoint(0, 23));
  EXPECT_EQ(items[2]->geometry().topLeft(), QPoint(51, 23));
  // A hidden widget takes no slot: its neighbours close up.
  items[1]->hide();
  // Only hiding the item itself takes its slot away: the holder was never shown, and the items
  // still had their places above.
  EXPECT_EQ(flow->sizeHint().width(), 50 + 5 + 30);
  EXPECT_EQ(flow->heightForWidth(100), 18);
  flow->setGeometry(QRect(0, 0, 100, 18));
  EXPECT_EQ(items[2]->geometry().topLeft(), QPoint(55, 0));
}

TEST(MessageListFileNames, DraggedAndSavedNamesAreCleaned) {
  // The two names follow different rules. A dragged name replaces the slash and colon, turns
  // control characters into blanks, and is cut to 100 characters before its extension. A saved
  // name also replaces the question mark and angle brackets, leaves control characters as they
  // are, and is cut to 80 characters, with no extension added. Leading dots go in both, and a
  // subject with nothing left becomes "message". The literal is split after \x01 because the c
  // would otherwise be read as part of the hex escape.
  const struct {
    std::string subject;
    std::string dragged;
    std::string saved;
  } cases[] = {
      {"Re: Q3/Q4 plan", "Re- Q3-Q4 plan.eml", "Re- Q3-Q4 plan"},
      {"Why? <urgent>", "Why? <urgent>.eml", "Why- -urgent-"},
      {"", "message.eml", "message"},
      {"   ", "message.eml", "message"},
      {"..notes", "notes.eml", "notes"},
      {".", "message.eml", "message"},
      {"..", "message.eml", "message"},
      {"a\tb\x01" "c\x7f", "a b c.eml", "a\tb\x01" "c\x7f"},
      {std::string(80, 'y') + "zz", std::string(80, 'y') + "zz.eml", std::string(80, 'y')},
      {std::string(150, 'y'), std::string(100, 'y') + ".eml", std::string(80, 'y')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dragFileName(c.subject), c.dragged) << c.subject;
    EXPECT_EQ(emlName(c.subject), c.saved) << c.subject;
  }
  // Cut by characters, never inside one, and to 255 bytes; numbered names fit too.
  std::string umlauts;
  for (int i = 0; i < 200; ++i) umlauts += "ä";
  const std::string dragged = dragFileName(umlauts);
  // Each ä takes two bytes in UTF-8, so 200 bytes are the 100 characters allowed.
  EXPECT_EQ(dragged, std::string(umlauts, 0, 200) + ".eml");
  EXPECT_EQ(numberedFileName("Invoice.eml", 2), "Invoice 2.eml");
  EXPECT_EQ(numberedFileName("notes", 3), "notes 3");
  // The number goes before the last extension only, or at the end when there is none.
  EXPECT_EQ(numberedFileName("backup.tar.gz", 2), "backup.tar 2.gz");
  // The name already has 255 bytes, so the stem must give way to make room for the number.
  EXPECT_LE(numberedFileName(std::string(251, 'x') + ".eml", 12).size(), 255u);
  // Eighty emoji are 320 bytes: a saved name is cut by bytes as well as by characters.
  std::string emoji;
  for (int i = 0; i < 80; ++i) emoji += "\U0001F600";
  const std::string saved = emlName(emoji) + ".eml";
  // With four bytes for .eml, 251 remain. An emoji takes four, so 62 of them fit, which is 248
  // bytes; a 63rd would be cut in half.
  EXPECT_EQ(saved, std::string(emoji, 0, 248) + ".eml");
  EXPECT_EQ(saved, dragFileName(emoji));
}

}  // namespace
}  // namespace vb
