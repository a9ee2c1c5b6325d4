// Every screen of the screenshots tool drawn in German shows none of the application's own
// English texts — a short list of its words and phrases, every English text of the German
// translation file that German words differently, and raw keys such as "bytes_in=0" — and
// no count of one in a plural form: a text that bypasses translation, a translation that
// is missing, or a count without plural forms shows up here whichever screen it is on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QProcess>
#include <QRegularExpression>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {
namespace {

// The English texts of the German translation file that read differently in German, each
// cut at its placeholders into runs of three words or more: a run on a German screen is
// English that escaped translation.
QStringList englishRunsOfTheTranslationFile() {
  QFile file(QStringLiteral(VB_TRANSLATIONS_DIR "/vellumbox_de.ts"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  QStringList runs;
  QString source;
  const QRegularExpression placeholder(QStringLiteral("%\\d+\\$@|%@|%\\d|\\n|[“”\"«»:()]"));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("source")) source = xml.readElementText();
    if (xml.name() != QStringLiteral("translation") && xml.name() != QStringLiteral("numerusform")) continue;
    const QString german = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (german.isEmpty() || german.contains(source)) continue;
    for (const QString& piece : source.split(placeholder)) {
      const QString run = piece.simplified();
      if (run.count(QLatin1Char(' ')) >= 2 && !german.contains(run)) runs << run;
    }
  }
  runs.removeDuplicates();
  return runs;
}

TEST(GermanScreens, ShowNoEnglishWordsOfTheApplication) {
  // Words and phrases of the application's own English texts that no German text contains.
  static const char* const english[] = {
      "messages", "attachments", "mailboxes", "selected",   "Choose",     "Cancel",     "Search",
      "Settings", "Verify",      "Seal Now",  "Policy",     "retention",  "Created",    "Balanced",
      "Nothing",  "failed",      "from them", "with files", "total size", "of records", "Click",
      "To:",      "Cc:",         "keychain",  "this Mac",   "Add a tab",  "legal hold", "enforcement", "examined",
      "disposed", "Disposal",    "browsable", "contains", "Newest first", "Date sent", "is greater than",
      "Needs a password", "Enter the server", "Mail archiving", "TAR archive", "Mail Archive", "Show in Folder",
      "already in the archive"};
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
  // Lines allowed as they are: a mail server's own reply, quoted as it came, and a finding
  // of the compliance report, whose wording is fixed in every language of the report.
  static const char* const knownGaps[] = {
      "Ursprünglicher Fehler: NO [AUTHENTICATIONFAILED] Authentication failed.",
      "Das neueste Siegel verankert Eintrag 304; seither 1 Einträge hinzugekommen",
      // The sample hold's reason, as its user typed it.
      "Preservation notice of 12 March"};
  QStringList known;
  for (const char* line : knownGaps) known << QString::fromUtf8(line);
  // The policy's summary reads the same in every language, as in the policy's reports.
  const QRegularExpression policySummaryLine(QStringLiteral(
      "^(Regimes|Minimum retention|WORM enforcement|Crypto-shredding for erasure requests|Disposal|Classification "
      "rules): |^Nothing is ever deleted on a schedule|^SEC 17a-4 requires"));
  const auto allowed = [&](const QString& line) {
    return known.contains(line.trimmed()) || policySummaryLine.match(line.trimmed()).hasMatch();
  };
  // English the translation file knows, and keys written as the journal stores them.
  const QStringList englishRuns = englishRunsOfTheTranslationFile();
  ASSERT_GE(englishRuns.size(), 500);
  const QRegularExpression rawKey(QStringLiteral("(?:^|\\s)[a-z]+_[a-z_]+(=|: )"));
  // A count of one in its plural form: the text has no plural forms, or they are missing.
  const QRegularExpression pluralForOne(
      QStringLiteral("(?<![\\d.,’'])1 (Nachrichten|Jahre|Anhänge|Konten|Einträge|Dateien|Postfächer)(?!\\w)"));
  QStringList found;
  for (const QString& screen : screens) {
    QFile file(folder.filePath(screen));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      if (const QRegularExpressionMatch match = anyWord.match(line); match.hasMatch() && !allowed(line))
        found << screen + QStringLiteral(": “") + match.captured(1) + QStringLiteral("” in “") + line +
                     QStringLiteral("”");
      if (const QRegularExpressionMatch match = pluralForOne.match(line); match.hasMatch() && !allowed(line))
        found << screen + QStringLiteral(": “") + match.captured(0) + QStringLiteral("” in “") + line +
                     QStringLiteral("”");
      if (const QRegularExpressionMatch match = rawKey.match(line); match.hasMatch())
        found << screen + QStringLiteral(": “") + match.captured(0) + QStringLiteral("” in “") + line +
                     QStringLiteral("”");
      for (const QString& run : englishRuns)
        if (line.contains(run) && !allowed(line))
          found << screen + QStringLiteral(": “") + run + QStringLiteral("” in “") + line + QStringLiteral("”");
    }
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << " English texts on German screens:\n"
                               << utf8(found.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace vb
