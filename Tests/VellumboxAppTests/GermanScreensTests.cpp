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
  ASSERT_TRUE(tool.waitForFinished(110000));
  ASSERT_EQ(tool.exitCode(), 0);

  const QDir folder(qtext(scratch.path().string()));
  const QStringList screens = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  ASSERT_GE(screens.size(), 20);
  QStringList found;
  for (const QString& screen : screens) {
    QFile file(folder.filePath(screen));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
      if (const QRegularExpressionMatch match = anyWord.match(line); match.hasMatch())
        found << screen + QStringLiteral(": “") + match.captured(1) + QStringLiteral("” in “") + line +
                     QStringLiteral("”");
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << " English texts on German screens:\n"
                               << utf8(found.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace vb
