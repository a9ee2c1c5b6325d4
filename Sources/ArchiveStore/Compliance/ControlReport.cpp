/*
 * Turns a finished compliance report into the bytes of a printable PDF in one of five languages.
 * ControlReport::pdf gives ControlReportPage::document a callback, and drawReport then lays the
 * report out once, from title to signature lines. The position lives in page.y: the page's block
 * helpers start there and leave it below what they drew, so the order of calls is the order on
 * paper. Text lists run English, German, French, Italian, Spanish, and a new text has to keep that
 * order. Dates and numbers are formatted by ICU, with a plain form as fallback when ICU fails.
 */
#include "ArchiveStore/Compliance/ControlReport.h"

#include <unicode/udat.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>

#include "Compliance/CheckNames.h"
#include "Compliance/CodeSignature.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

using Outcome = ComplianceReport::Check::Outcome;

// The locale steers ICU's date wording and digit grouping; German, French and Italian use the
// Swiss conventions. Spanish leaves the switch and takes the final return, which also covers a
// value outside the enum.
const char* localeOf(ReportLanguage language) {
  switch (language) {
    case ReportLanguage::english:
      return "en_GB";
    case ReportLanguage::german:
      return "de_CH";
    case ReportLanguage::french:
      return "fr_CH";
    case ReportLanguage::italian:
      return "it_CH";
    case ReportLanguage::spanish:
      break;
  }
  return "es_ES";
}

// Converts in two passes: the first only measures, the second fills a string of exactly that size.
// One UTF-16 unit may need several bytes: "é" is one unit and two bytes. Text that ICU cannot
// convert, such as an unpaired surrogate, gives an empty string.
std::string fromUTF16(const UChar* text, int32_t length) {
  std::string out;
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8(nullptr, 0, &needed, text, length, &status);
  // Measuring without a buffer reports an overflow for non-empty text, so that one error is the
  // expected result and must not end the function.
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return out;
  out.resize(static_cast<std::size_t>(needed));
  // ICU functions do nothing when the status they receive is already a failure, so the overflow
  // has to be cleared before the second pass.
  status = U_ZERO_ERROR;
  // The capacity leaves no room for a terminating zero. ICU answers that with a warning, which
  // U_FAILURE does not count, and the string keeps its own length.
  u_strToUTF8(out.data(), needed, nullptr, text, length, &status);
  if (U_FAILURE(status)) out.clear();
  return out;
}

// The word printed beside a check; the same outcome also chooses the mark in
// ControlReportPage::mark. Outstanding leaves the switch and takes the last return, so a value
// outside the enum would read as outstanding too, never as passed.
std::string verdict(Outcome outcome, ReportLanguage language) {
  switch (outcome) {
    case Outcome::passed:
      return reportLanguage::pick(language, {"passed", "erfüllt", "satisfait", "soddisfatto", "cumplido"});
    case Outcome::failed:
      return reportLanguage::pick(language,
                                  {"failed", "nicht erfüllt", "non satisfait", "non soddisfatto", "no cumplido"});
    case Outcome::outstanding:
      break;
  }
  return reportLanguage::pick(language, {"outstanding", "offen", "en suspens", "in sospeso", "pendiente"});
}

// Joins the regimes with commas, preferring the localised label of each recognised identifier. An
// identifier that fromRaw does not know is skipped here.
std::string regimesText(const ComplianceReport& report, ReportLanguage language) {
  std::string out;
  for (const std::string& identifier : report.regimeIdentifiers)
    if (auto regime = fromRaw<ComplianceRegime>(identifier)) out += (out.empty() ? "" : ", ") + label(*regime, language);
  // The report's own regime texts are used only when no identifier at all was recognised; the two
  // sources are never mixed in one row.
  if (out.empty())
    for (const std::string& regime : report.regimes()) out += (out.empty() ? "" : ", ") + regime;
  // With nothing from either source the row shows a dash, so that the paper states the absence and
  // does not look half filled.
  return out.empty() ? "\u2014" : out;
}

// Draws each part of the report in reading order. Parts that depend on optional data (note,
// outstanding requirements, seal rows) are left out as a whole when the data is missing, heading
// included where they have one.
void drawReport(ControlReportPage& page, const ComplianceReport& report, const std::filesystem::path& archiveURL,
                const ControlReport::Signatory& performedBy, const std::optional<std::string>& note,
                ReportLanguage language) {
  auto pick = [language](std::initializer_list<std::string_view> texts) { return reportLanguage::pick(language, texts); };
  constexpr double margin = ControlReportPage::margin;
  constexpr double width = ControlReportPage::contentWidth;
  constexpr double captionWidth = ControlReport::captionWidth;

  // draw neither breaks the page nor moves the cursor, so for bare text the room is reserved first
  // and page.y advanced by the returned height. Here 1.6 × 22 reserves 35.2 points for a 22-point
  // title. section, field, paragraph and check do both themselves.
  page.ensure(1.6 * 22);
  page.y += page.draw(pick({"Control report", "Kontrollbericht", "Rapport de contrôle", "Rapporto di controllo",
                            "Informe de control"}),
                      margin, page.y, 22, 0.08, width, true) +
            4;
  page.ensure(1.6 * 11);
  // The Swiss ordinance is cited only where the archive keeps records under it.
  const bool swiss = std::find(report.regimeIdentifiers.begin(), report.regimeIdentifiers.end(),
                               rawValue(ComplianceRegime::swissGeBueV)) != report.regimeIdentifiers.end();
  // Both variants carry the same subject line; only the citation differs. The test above looks at
  // the raw identifiers, so it does not depend on the language or on how regimesText prints the
  // regimes.
  page.y += page.draw(swiss ? pick({"Periodic control of integrity and readability (GeBüV Art. 10 Abs. 1)",
                                    "Periodische Kontrolle der Integrität und Lesbarkeit (GeBüV Art. 10 Abs. 1)",
                                    "Contrôle périodique de l'intégrité et de la lisibilité (art. 10 al. 1 GeBüV)",
                                    "Controllo periodico dell'integrità e della leggibilità (art. 10 cpv. 1 GeBüV)",
                                    "Control periódico de la integridad y la legibilidad (art. 10 párr. 1 GeBüV)"})
                            : pick({"Periodic control of integrity and readability",
                                    "Periodische Kontrolle der Integrität und Lesbarkeit",
                                    "Contrôle périodique de l'intégrité et de la lisibilité",
                                    "Controllo periodico dell'integrità e della leggibilità",
                                    "Control periódico de la integridad y la legibilidad"}),
                      margin, page.y, 11, 0.35, width) +
            2;
  page.y += 14;

  // Serves twice: as the heading of this section and as the caption of the row with the archive's
  // name.
  const std::string archiveWord = pick({"Archive", "Archiv", "Archive", "Archivio", "Archivo"});
  page.section(archiveWord);
  std::string performer = performedBy.name;
  if (performedBy.role) performer += ", " + *performedBy.role;
  page.field(pick({"Performed by", "Durchgeführt von", "Effectué par", "Eseguito da", "Realizado por"}), performer,
             captionWidth);
  // The date comes from the report itself and not from the moment of drawing, so rendering the
  // same report later prints the same control time.
  page.field(pick({"Date", "Datum", "Date", "Data", "Fecha"}), ControlReport::longDate(report.generatedAt(), language),
             captionWidth);
  page.field(archiveWord, report.archiveName(), captionWidth);
  page.field(pick({"Identifier", "Kennung", "Identifiant", "Identificativo", "Identificador"}), report.archiveID(),
             captionWidth);
  // The paper names the archive unmistakably, however the path was typed.
  std::error_code noPath;
  // The error_code overload keeps a failing lookup of the working directory from throwing; the row
  // below then shows the path as it was given. Normalising is purely textual: "./a/../mail" under
  // /srv becomes /srv/mail, and symbolic links are not resolved.
  const std::filesystem::path location = std::filesystem::absolute(archiveURL, noPath).lexically_normal();
  page.field(pick({"Location", "Ablage", "Emplacement", "Posizione", "Ubicación"}),
             noPath ? archiveURL.string() : location.string(), captionWidth);
  page.field(pick({"Messages", "Nachrichten", "Messages", "Messaggi", "Mensajes"}),
             ControlReport::decimal(report.messageCount(), language), captionWidth);
  page.field(pick({"Attachments", "Anhänge", "Pièces jointes", "Allegati", "Adjuntos"}),
             ControlReport::decimal(report.attachmentCount(), language), captionWidth);
  page.field(pick({"Regimes", "Regelwerke", "Régimes", "Normative", "Regímenes"}), regimesText(report, language),
             captionWidth);
  // A missing note and an empty one are treated alike: no row, so no caption stands without a
  // value.
  if (note && !note->empty())
    page.field(pick({"Note", "Bemerkung", "Remarque", "Nota", "Observación"}), *note, captionWidth);

  page.y += 10;
  // The checks keep the report's order. Each outcome is passed on twice, as a translated word for
  // the verdict column and as the enum value that selects the mark and its shade.
  page.section(pick({"Checks", "Prüfungen", "Vérifications", "Verifiche", "Comprobaciones"}));
  for (const ComplianceReport::Check& check : report.checks())
    page.check(ComplianceReport::Check::localisedName(check.name(), language), verdict(check.outcome(), language),
               check.outcome(), check.detail(language), check.authority());

  const std::vector<ComplianceReport::Check> outstanding = report.outstanding();
  // Without outstanding checks the heading and the explanation disappear too, since the
  // explanation speaks of requirements listed beneath it.
  if (!outstanding.empty()) {
    page.y += 8;
    page.section(pick({"Outstanding requirements", "Offene Anforderungen", "Exigences en suspens",
                       "Requisiti in sospeso", "Requisitos pendientes"}));
    const std::string explanation = pick(
        {"These requirements are organisational. The software can neither satisfy nor verify them; responsibility "
         "for them rests with whoever holds the records.",
         "Diese Anforderungen sind organisatorischer Natur. Sie können von der Software nicht erfüllt und nicht "
         "überprüft werden; die Verantwortung dafür liegt bei der aufbewahrungspflichtigen Person.",
         "Ces exigences sont d'ordre organisationnel. Le logiciel ne peut ni les satisfaire ni les vérifier ; la "
         "responsabilité en incombe à la personne tenue de conserver les documents.",
         "Questi requisiti sono di natura organizzativa. Il software non può né soddisfarli né verificarli; la "
         "responsabilità spetta a chi è tenuto alla conservazione.",
         "Estos requisitos son de naturaleza organizativa. El software no puede satisfacerlos ni verificarlos; la "
         "responsabilidad recae en quien está obligado a conservar los documentos."});
    page.paragraph(explanation, 9, 0.35);
    page.y += 4;
    for (const ComplianceReport::Check& check : outstanding) {
      // The authority in the caption column, the check's name beside it.
      page.field(check.authority().value_or(""), ComplianceReport::Check::localisedName(check.name(), language),
                 captionWidth);
      // The remedy is looked up by the check's name, with the report's own text handed over as
      // well. It is indented by 12 points to show that it belongs to the row above; a check
      // without a remedy has only its row.
      if (check.remedy())
        page.paragraph(ComplianceReport::Check::localisedRemedy(check.name(), *check.remedy(), language), 8.5, 0.4,
                       12);
    }
  }

  page.y += 10;
  page.section(pick({"Evidence", "Nachweis", "Preuve", "Prova", "Prueba"}));
  // The chain head is printed in full because the closing statement relies on it: a reader
  // compares this value with the archive's to tell whether the paper belongs to it.
  page.field(pick({"Chain head", "Kettenkopf", "Tête de chaîne", "Testa della catena", "Cabecera de la cadena"}),
             report.chainHead(), captionWidth);
  // An archive without a seal loses the seal, signature and timestamp rows together. The row for
  // the signed program further down is printed in either case.
  if (const auto& seal = report.latestSeal()) {
    page.field(pick({"Latest seal", "Letztes Siegel", "Dernier sceau", "Ultimo sigillo", "Último sello"}),
               std::to_string(seal->entryCount) + " " + pick({"entries", "Einträge", "entrées", "voci", "entradas"}) +
                   ", " + ControlReport::longDate(seal->createdAt, language),
               captionWidth);
    // Only the first 64 characters are printed, followed by an ellipsis: enough to recognise the
    // signature, not to verify it.
    page.field(pick({"Signature", "Signatur", "Signature", "Firma", "Firma"}),
               unicode::prefixCharacters(seal->signature, 64) + "\u2026", captionWidth);
    std::string stamp;
    // A token that is present but empty counts as no time stamp. The authority and the time are
    // read only inside this branch, so they cannot appear on paper without a token behind them.
    if (seal->timestampToken && !seal->timestampToken->empty()) {
      std::optional<std::string> at;
      // The time is formatted only when it is known; otherwise timestampPresent receives none and
      // shortens its sentence.
      if (seal->timestampedAt) at = ControlReport::longDate(*seal->timestampedAt, language);
      stamp = ControlReport::timestampPresent(language, seal->timestampAuthority, at);
    } else {
      // Without a token the row does not stay empty: it tells the signer that the seal's time
      // rests on the local clock alone.
      stamp = pick({"none \u2014 the time comes from this machine's clock, which anyone with administrator rights can "
                    "set backwards",
                    "keiner \u2014 die Zeit stammt von der Uhr dieses Rechners, die jede Person mit "
                    "Administratorrechten zurückstellen kann",
                    "aucun \u2014 l'heure provient de l'horloge de cette machine, que toute personne disposant des "
                    "droits d'administrateur peut reculer",
                    "nessuna \u2014 l'ora proviene dall'orologio di questa macchina, che chiunque abbia diritti di "
                    "amministratore può spostare indietro",
                    "ninguno \u2014 la hora procede del reloj de esta máquina, que cualquiera con derechos de "
                    "administrador puede atrasar"});
    }
    page.field(pick({"Timestamp", "Zeitstempel", "Horodatage", "Marca temporale", "Sello de tiempo"}), stamp,
               captionWidth);
  }
  page.field(pick({"Signed program", "Signiertes Programm", "Programme signé", "Programma firmato", "Programa firmado"}),
             CodeSignature::current().summary(), captionWidth);

  // The chain and the seals vouch for the holdings only when their own checks passed: a
  // signed paper must not say so over a failed one.
  const bool chainAndSealsPassed =
      std::none_of(report.checks().begin(), report.checks().end(), [](const ComplianceReport::Check& check) {
        // Anything but passed counts against the statement, so an outstanding check weighs as much
        // as a failed one: with the chain and seals passed but the seal currency outstanding, the
        // cautious text is printed. The chain-seals check must also be present, because none_of is
        // true for an empty list and a report without checks would otherwise be vouched for.
        return (check.name() == checkName::auditChain || check.name() == checkName::chainSeals ||
                check.name() == checkName::sealCurrency || check.name() == checkName::signingKeyContinuity) &&
               check.outcome() != ComplianceReport::Check::Outcome::passed;
      }) &&
      std::any_of(report.checks().begin(), report.checks().end(),
                  [](const ComplianceReport::Check& check) { return check.name() == checkName::chainSeals; });
  // Exactly one of two texts is printed above the signature. Both end with the rule about
  // differing chain heads; only the claim that the holdings are unchanged depends on the checks. A
  // change to one text needs the matching change in the other, in all five languages.
  const std::string statement = !chainAndSealsPassed ? pick(
      {"The hash chain or the seals failed their checks above, so this report does not show that the holdings are "
       "unchanged since the last control. A signed report naming a different chain head from the archive is a report "
       "about a different archive.",
       "Die Pr\u00fcfsummenkette oder die Siegel haben ihre Pr\u00fcfungen oben nicht bestanden; dieser Bericht belegt "
       "daher nicht, dass der Bestand seit der letzten Kontrolle unver\u00e4ndert ist. Ein unterzeichneter Bericht, der "
       "einen anderen Kettenkopf nennt als das Archiv, betrifft ein anderes Archiv.",
       "La cha\u00eene d'empreintes ou les sceaux ont \u00e9chou\u00e9 \u00e0 leurs contr\u00f4les ci-dessus : ce rapport ne "
       "montre donc pas que le fonds est inchang\u00e9 depuis le dernier contr\u00f4le. Un rapport sign\u00e9 indiquant "
       "une t\u00eate de cha\u00eene diff\u00e9rente de celle de l'archive porte sur une autre archive.",
       "La catena di impronte o i sigilli non hanno superato i loro controlli qui sopra, quindi questo rapporto non "
       "dimostra che il patrimonio \u00e8 invariato dall'ultimo controllo. Un rapporto firmato che indica una testa "
       "della catena diversa da quella dell'archivio riguarda un altro archivio.",
       "La cadena de huellas o los sellos no superaron sus comprobaciones anteriores, as\u00ed que este informe no "
       "muestra que el fondo permanezca invariable desde el \u00faltimo control. Un informe firmado que indique una "
       "cabecera de cadena distinta de la del archivo se refiere a otro archivo."})
                                                       : pick(
      {"The hash chain and the seals show that the holdings are unchanged since the last control. A signed report "
       "naming a different chain head from the archive is a report about a different archive.",
       "Die Prüfsummenkette und die Siegel belegen, dass der Bestand seit der letzten Kontrolle unverändert ist. Ein "
       "unterzeichneter Bericht, der einen anderen Kettenkopf nennt als das Archiv, betrifft ein anderes Archiv.",
       "La chaîne d'empreintes et les sceaux montrent que le fonds est inchangé depuis le dernier contrôle. Un "
       "rapport signé indiquant une tête de chaîne différente de celle de l'archive porte sur une autre archive.",
       "La catena di impronte e i sigilli dimostrano che il patrimonio è invariato dall'ultimo controllo. Un rapporto "
       "firmato che indica una testa della catena diversa da quella dell'archivio riguarda un altro archivio.",
       "La cadena de huellas y los sellos muestran que el fondo permanece invariable desde el último control. Un "
       "informe firmado que indique una cabecera de cadena distinta de la del archivo se refiere a otro archivo."});
  page.paragraph(statement, 9, 0.35);
  // Leaves clear space between the statement and the signature heading, on top of the gap that
  // paragraph already adds.
  page.y += 24;

  page.section(pick({"Signature", "Unterschrift", "Signature", "Firma", "Firma"}));
  page.signatureBlock(language);
}

// Short time and the given date style in the language's locale, in the computer's time zone.
std::string formattedDate(Date date, ReportLanguage language, UDateFormatStyle dateStyle) {
  // The three ICU steps share this status. When opening or formatting fails the date comes out in
  // ISO 8601, so a row is never left without its time because of a missing locale.
  UErrorCode status = U_ZERO_ERROR;
  // ICU expects the time style before the date style. The null time zone selects the default zone,
  // and the null pattern leaves the wording to the two styles.
  std::unique_ptr<UDateFormat, decltype(&udat_close)> format(
      udat_open(UDAT_SHORT, dateStyle, localeOf(language), nullptr, -1, nullptr, 0, &status), &udat_close);
  if (U_FAILURE(status)) return iso8601::formatWholeSeconds(date);
  UChar text[256];
  // ICU counts in milliseconds and Date in seconds, so 1.5 seconds are passed as 1500.
  const int32_t length = udat_format(format.get(), date.secondsSince1970 * 1000.0, text, 256, nullptr, &status);
  // A text longer than the 256 units is reported as an overflow, which is a failure. Past this
  // line the length therefore lies within the buffer.
  if (U_FAILURE(status)) return iso8601::formatWholeSeconds(date);
  return fromUTF16(text, length);
}

}  // namespace

// The callback captures the arguments by reference. That holds because document runs it before
// returning; it must not be kept for later.
Bytes ControlReport::pdf(const ComplianceReport& report, const std::filesystem::path& archiveURL,
                         const Signatory& performedBy, const std::optional<std::string>& note, ReportLanguage language,
                         const std::string& producer) {
  return ControlReportPage::document(language, producer, [&](ControlReportPage& page) {
    drawReport(page, report, archiveURL, performedBy, note, language);
  });
}

std::string ControlReport::longDate(Date date, ReportLanguage language) {
  return formattedDate(date, language, UDAT_LONG);
}

std::string ControlReport::mediumDate(Date date, ReportLanguage language) {
  return formattedDate(date, language, UDAT_MEDIUM);
}

// Groups digits for the reader: 1234567 becomes 1,234,567 in en_GB. When ICU fails, the plain
// digits are returned.
std::string ControlReport::decimal(std::int64_t value, ReportLanguage language) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
      unum_open(UNUM_DECIMAL, nullptr, 0, localeOf(language), nullptr, &status), &unum_close);
  UChar text[64];
  int32_t length = 0;
  // A formatter that failed to open is not used. The status then still holds the failure, so the
  // next line catches both a failed open and a failed format.
  if (U_SUCCESS(status)) length = unum_formatInt64(format.get(), value, text, 64, nullptr, &status);
  if (U_FAILURE(status) || length <= 0) return std::to_string(value);
  return fromUTF16(text, length);
}

// Builds one of two shapes. With a time: "RFC 3161, issued by X at <date>. This time is the
// authority's, not this machine's." Without one, the text stops after the authority. The pieces
// carry their own spaces and punctuation, so they can be joined as they are.
std::string ControlReport::timestampPresent(ReportLanguage language, const std::optional<std::string>& authority,
                                            const std::optional<std::string>& at) {
  auto pick = [language](std::initializer_list<std::string_view> texts) { return reportLanguage::pick(language, texts); };
  std::string text = pick({"RFC 3161, issued by ", "RFC 3161, ausgestellt von ", "RFC 3161, délivré par ",
                           "RFC 3161, rilasciato da ", "RFC 3161, emitido por "});
  // Only a missing authority is replaced by the general wording, which is inflected to follow the
  // preposition of the piece before it.
  text += authority ? *authority
                    : pick({"a time-stamping authority", "einer Zeitstempelstelle", "une autorité d'horodatage",
                            "un'autorità di marcatura temporale", "una autoridad de sellado de tiempo"});
  // The closing sentence speaks of "this time", so it is left out together with the time.
  if (!at) return text;
  text += pick({" at ", " am ", " le ", " il ", " el "}) + *at;
  text += pick({". This time is the authority's, not this machine's.",
                ". Diese Zeit stammt von der Zeitstempelstelle, nicht von diesem Rechner.",
                ". Cette heure est celle de l'autorité, non celle de cette machine.",
                ". Quest'ora è quella dell'autorità, non di questa macchina.",
                ". Esta hora es la de la autoridad, no la de esta máquina."});
  return text;
}

}  // namespace vb
