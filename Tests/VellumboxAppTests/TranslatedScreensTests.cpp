// Every screen of the screenshots tool drawn in German, French, Italian and Spanish, Qt's
// own dialogs among them, shows no English: no run of three words of an English text that
// the language's translation file words differently, no three words in a row of which one
// is a word only English has ("the", "of", "with", …: texts that reach no translation file
// at all), and no raw keys such as "bytes_in=0". German screens also show none of a short
// list of the application's English words, and no count of one in a plural form. A text
// that bypasses translation, a translation that is missing, or a count without plural forms
// shows up here whichever screen it is on. So does a button that a longer translation
// pushed past the side of its sheet or window, where nobody can reach it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {
namespace {

QString translationFile(const QString& language) {
  return QStringLiteral(VB_TRANSLATIONS_DIR "/vellumbox_") + language + QStringLiteral(".ts");
}

// Each message of a translation file as (English, translation).
QList<std::pair<QString, QString>> translations(const QString& language) {
  QFile file(translationFile(language));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  QList<std::pair<QString, QString>> messages;
  QString source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("source")) source = xml.readElementText();
    if (xml.name() != QStringLiteral("translation") && xml.name() != QStringLiteral("numerusform")) continue;
    messages.append({source, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
  }
  return messages;
}

// The English texts of the translation file that read differently in its language, each
// cut at its placeholders into runs of three words or more: a run on a translated screen
// is English that escaped translation.
QStringList englishRunsOfTheTranslationFile(const QString& language) {
  QStringList runs;
  const QRegularExpression placeholder(QStringLiteral("%\\d+\\$@|%@|%\\d|\\n|[“”\"«»:()]"));
  // A run of words, not a citation such as "GeBüV Art. 9" that every language writes alike.
  const QRegularExpression smallWord(QStringLiteral("(^| )[a-z]{2,}( |$)"));
  for (const auto& [source, translation] : translations(language)) {
    if (translation.isEmpty() || translation.contains(source)) continue;
    for (const QString& piece : source.split(placeholder)) {
      const QString run = piece.simplified();
      if (run.count(QLatin1Char(' ')) >= 2 && smallWord.match(run).hasMatch() && !translation.contains(run))
        runs << run;
    }
  }
  runs.removeDuplicates();
  return runs;
}

// Three words in a row, one of them a word that German, French, Italian and Spanish do not
// have: English, whether or not any translation file knows the text.
std::optional<QString> englishWords(const QString& line) {
  static const QSet<QString> englishOnly{
      QStringLiteral("the"),   QStringLiteral("of"),    QStringLiteral("and"),   QStringLiteral("with"),
      QStringLiteral("this"),  QStringLiteral("that"),  QStringLiteral("which"), QStringLiteral("your"),
      QStringLiteral("you"),   QStringLiteral("from"),  QStringLiteral("were"),  QStringLiteral("has"),
      QStringLiteral("have"),  QStringLiteral("been"),  QStringLiteral("not"),   QStringLiteral("for"),
      QStringLiteral("into"),  QStringLiteral("its"),   QStringLiteral("is"),    QStringLiteral("are"),
      QStringLiteral("be"),    QStringLiteral("by"),    QStringLiteral("to"),    QStringLiteral("at"),
      QStringLiteral("it"),    QStringLiteral("can"),   QStringLiteral("than"),
      QStringLiteral("then"),  QStringLiteral("they"),  QStringLiteral("what"),  QStringLiteral("when"),
      QStringLiteral("where"), QStringLiteral("should"), QStringLiteral("would"), QStringLiteral("could")};
  static const QRegularExpression word(QStringLiteral("^[A-Za-z]+(['’][a-z]+)?$"));
  QStringList words;
  for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    QString bare = token;
    while (!bare.isEmpty() && QStringLiteral(".,;:!?…").contains(bare.back())) bare.chop(1);
    words << bare;
  }
  for (qsizetype i = 0; i + 2 < words.size(); ++i) {
    bool allWords = true, english = false;
    for (qsizetype k = i; k < i + 3; ++k) {
      allWords &= word.match(words[k]).hasMatch();
      // Written in capitals it is a name or a keyword (IT, AND, NO), not a word of a sentence.
      english |= words[k] != words[k].toUpper() && englishOnly.contains(words[k].toLower());
    }
    if (allWords && english) return words.mid(i, 3).join(QLatin1Char(' '));
  }
  return std::nullopt;
}

class TranslatedScreens : public ::testing::TestWithParam<const char*> {};

TEST_P(TranslatedScreens, ShowNoEnglish) {
  const QString language = QString::fromLatin1(GetParam());
  const bool german = language == QStringLiteral("de");
  // Words and phrases of the application's own English texts that no German text contains.
  static const char* const english[] = {
      "messages", "attachments", "mailboxes", "selected",   "Choose",     "Cancel",     "Search",
      "Settings", "Verify",      "Seal Now",  "Policy",     "retention",  "Created",    "Balanced",
      "Nothing",  "failed",      "from them", "with files", "total size", "of records", "Click",
      "To:",      "Cc:",         "keychain",  "this Mac",   "Add a tab",  "legal hold", "enforcement", "examined",
      "disposed", "Disposal",    "browsable", "contains", "Newest first", "Date sent", "is greater than",
      "Needs a password", "Enter the server", "Mail archiving", "TAR archive", "Mail Archive", "Show in Folder",
      "already in the archive", "Look in", "File name", "Files of type", "Print range"};
  QStringList alternatives;
  for (const char* word : english) alternatives << QRegularExpression::escape(QString::fromUtf8(word));
  const QRegularExpression anyWord(QStringLiteral("(?<![\\w-])(") + alternatives.join(QLatin1Char('|')) +
                                       QStringLiteral(")(?![\\w-])"),
                                   QRegularExpression::UseUnicodePropertiesOption);

  testing::ScratchFolder scratch("translated-screens");
  QProcess tool;
  tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  tool.start(QStringLiteral(VB_SCREENSHOTS_TOOL), {qtext(scratch.path().string()), language});
  ASSERT_TRUE(tool.waitForFinished(280000));
  ASSERT_EQ(tool.exitCode(), 0);

  const QDir folder(qtext(scratch.path().string()));
  const QStringList screens = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  ASSERT_GE(screens.size(), 20);
  for (const char* dialog : {"ArchiveOpenDialog.txt", "SaveFileDialog.txt", "PrintDialog.txt"})
    EXPECT_TRUE(screens.contains(QString::fromLatin1(dialog))) << dialog;
  // Lines allowed as they are: a mail server's own replies, quoted as they came; the sample
  // hold's reason, note, message and calendar, as their writers typed them; the About box's
  // claim, which names the laws alike in every language; a finding of the compliance
  // report, whose wording is fixed in every language of the report; the sample archive's
  // retention classes, whose labels are values the archive keeps as stored; the program's
  // signature summary, which a finding holds as it was recorded; the approval link, an
  // address wrapped over two lines wherever it breaks; and a detail key of an audit entry,
  // shown as the journal recorded it.
  static const char* const typedAsIs[] = {"Business correspondence", "Accounting voucher", "Personnel record",
                                          "Transient / no statutory duty", "https://login.microsoftonline.com/",
                                          "NO [AUTHENTICATIONFAILED] Authentication failed.",
                                          "NO User is authenticated but not connected",
                                          "Preservation notice of 12 March",
                                          "Forwarded to counsel on 12 March",
                                          "Lease of the Geneva office",
                                          "Tom, the landlord agreed to extend the lease",
                                          "Figures for the first quarter",
                                          "Mail archiving that satisfies Swiss GeBüV/OR, German GoBD",
                                          "unsigned or the signature does not verify"};
  static const char* const knownLines[] = {"Das neueste Siegel verankert Eintrag 304; seither 1 Einträge hinzugekommen",
                                           "attachments"};
  const auto allowed = [&](const QString& line) {
    for (const char* text : typedAsIs)
      if (line.contains(QString::fromUtf8(text))) return true;
    for (const char* text : knownLines)
      if (line.trimmed() == QString::fromUtf8(text)) return true;
    return false;
  };
  const QStringList englishRuns = englishRunsOfTheTranslationFile(language);
  ASSERT_GE(englishRuns.size(), 500);
  const QRegularExpression rawKey(QStringLiteral("(?:^|\\s)[a-z]+_[a-z_]+(=|: )"));
  // A count of one in its plural form: the text has no plural forms, or they are missing.
  const QRegularExpression pluralForOne(
      QStringLiteral("(?<![\\d.,’'])1 (Nachrichten|Jahre|Anhänge|Konten|Einträge|Dateien|Postfächer)(?!\\w)"));
  QStringList found;
  const auto report = [&](const QString& screen, const QString& what, const QString& line) {
    found << screen + QStringLiteral(": “") + what + QStringLiteral("” in “") + line + QStringLiteral("”");
  };
  for (const QString& screen : screens) {
    QFile file(folder.filePath(screen));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      if (line.startsWith(QStringLiteral("✂ "))) {
        report(screen, QStringLiteral("cut off at the side"), line);
        continue;
      }
      if (allowed(line)) continue;
      if (const QRegularExpressionMatch match = rawKey.match(line); match.hasMatch())
        report(screen, match.captured(0), line);
      if (const std::optional<QString> words = englishWords(line)) report(screen, *words, line);
      for (const QString& run : englishRuns)
        if (line.contains(run)) report(screen, run, line);
      if (!german) continue;
      if (const QRegularExpressionMatch match = anyWord.match(line); match.hasMatch())
        report(screen, match.captured(1), line);
      if (const QRegularExpressionMatch match = pluralForOne.match(line); match.hasMatch())
        report(screen, match.captured(0), line);
    }
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << " English texts on " << GetParam() << " screens:\n"
                               << utf8(found.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TranslatedScreens, ::testing::Values("de", "fr", "it", "es"));

// The menu bar's titles differ in each language, and so do the letters that open them.
TEST(TranslatedMenus, HaveTitlesAndKeysOfTheirOwn) {
  const QStringList titles{QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Archive"),
                           QStringLiteral("&Help")};
  for (const char* language : {"de", "fr", "it", "es"}) {
    SCOPED_TRACE(language);
    QStringList names, keys;
    for (const auto& [source, translation] : translations(QString::fromLatin1(language))) {
      if (!titles.contains(source)) continue;
      const qsizetype mark = translation.indexOf(QLatin1Char('&'));
      ASSERT_GE(mark, 0) << utf8(translation);
      names << QString(translation).remove(QLatin1Char('&'));
      keys << translation.mid(mark + 1, 1).toLower();
    }
    ASSERT_EQ(names.size(), titles.size());
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << utf8(names.join(QLatin1Char(' ')));
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << utf8(keys.join(QLatin1Char(' ')));
  }
}

}  // namespace
}  // namespace vb
