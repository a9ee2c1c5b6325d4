// Every screen of the screenshots tool drawn in German shows none of a short list of the
// application's own English words: a text that bypasses translation, or a translation
// that is missing, shows up here whichever screen it is on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {
namespace {

TEST(GermanScreens, ShowNoEnglishWordsOfTheApplication) {
  // Words and phrases of the application's own English texts that no German text contains.
  static const char* const english[] = {
      "messages", "attachments", "mailboxes", "selected",   "Choose",     "Cancel",     "Search",
      "Settings", "Verify",      "Seal Now",  "Policy",     "retention",  "Created",    "Balanced",
      "Nothing",  "failed",      "from them", "with files", "total size", "of records", "Click",
      "To:",      "Cc:",         "keychain",  "this Mac",   "Add a tab"};
  QStringList alternatives;
  for (const char* word : english) alternatives << QRegularExpression::escape(QString::fromUtf8(word));
  const QRegularExpression anyWord(QStringLiteral("(?<![\\w-])(") + alternatives.join(QLatin1Char('|')) +
                                       QStringLiteral(")(?![\\w-])"),
                                   QRegularExpression::UseUnicodePropertiesOption);

  testing::ScratchFolder scratch("german-screens");
  QProcess tool;
  tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  tool.start(QStringLiteral(VB_SCREENSHOTS_TOOL), {qtext(scratch.path().string()), QStringLiteral("de")});
  ASSERT_TRUE(tool.waitForFinished(280000));
  ASSERT_EQ(tool.exitCode(), 0);

  const QDir folder(qtext(scratch.path().string()));
  const QStringList screens = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  ASSERT_GE(screens.size(), 20);
  // Lines that still show English in German. Each is a known gap waiting for its translation
  // (or, for the quoted server reply, the server's own words); anything else found is new.
  static const char* const knownGaps[] = {
      "Ursprünglicher Fehler: NO [AUTHENTICATIONFAILED] Authentication failed.",
      "Inbox — 1,240 of 3,980 messages",
      "attachments",
      "A single index.html that reads and searches the whole export with no server and nothing installed, alongside "
      "the original .eml files and the attachments.",
      "Minimum retention: 10 years, counted from the end of the financial year (ends in December)",
      "Nothing is ever deleted on a schedule — there is no automatic disposal in any setting.",
      "Expired messages can be disposed of, but only by a person who reviews the list and types a confirmation. "
      "There is no scheduled or automatic disposal in any configuration.",
      "Under an active legal hold — erasure and retention disposal are blocked"};
  QStringList known;
  for (const char* line : knownGaps) known << QString::fromUtf8(line);
  QStringList found;
  for (const QString& screen : screens) {
    QFile file(folder.filePath(screen));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
      if (const QRegularExpressionMatch match = anyWord.match(line); match.hasMatch() && !known.contains(line.trimmed()))
        found << screen + QStringLiteral(": “") + match.captured(1) + QStringLiteral("” in “") + line +
                     QStringLiteral("”");
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << " English texts on German screens:\n"
                               << utf8(found.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace vb
