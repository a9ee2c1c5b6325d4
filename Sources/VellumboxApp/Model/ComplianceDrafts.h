#pragma once
// What a person types into the compliance sheets (control report, erasure request, new
// legal hold, the retention class and rule editors), kept apart from the widgets so that
// what enables confirming and what confirming hands on can be checked without a screen.
// Enabling tests look at the text without its surrounding blanks; what is handed on is the
// text as typed unless a field says otherwise.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Compliance/GapReport.h"
#include "ArchiveStore/Core/ComplianceReview.h"
#include "Compliance/LegalHold.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"

namespace vb {

// The text without leading and trailing space separators (any Unicode one) and tabs; line
// breaks stay.
QString trimmedOfSpaces(const QString& text);
// A comma-separated list: pieces trimmed as above, empty ones dropped, order, letter case
// and repeats kept.
std::vector<std::string> splitList(const QString& text);
// The entries joined by a comma and a blank, for editing again.
QString joinedList(const std::vector<std::string>& entries);
// The text, or none when it is empty (blanks count as text).
std::optional<QString> unlessEmpty(const QString& text);

// The person's login name, and the full name the account database gives (the login name
// when it has none).
QString loginUserName();
QString fullUserName();

struct ControlReportDraft {
  QString name = fullUserName();
  QString role;
  QString note;

  bool confirmDisabled() const { return trimmedOfSpaces(name).isEmpty(); }
};

// The word an erasure or a disposal is confirmed with, the same in every language.
QString confirmationWord();

struct ErasureDraft {
  QString participant;
  QString approvedBy = loginUserName();
  // A record for the audit chain, not an interface text: the same in every language.
  QString reason = QStringLiteral("Erasure request under GDPR Art. 17");
  QString confirmation;

  bool reviewDisabled() const { return trimmedOfSpaces(participant).isEmpty(); }
  // A review with something erasable, an approver, a reason and the confirmation word.
  bool canErase(const std::optional<ErasureReview>& review) const;
};

// The disposal approval: the approver stays for the screen's life, the reason and the
// confirmation start empty each time the sheet opens.
struct DisposalDraft {
  QString approvedBy = loginUserName();
  QString reason;
  QString confirmation;

  // An approver, a reason and the confirmation word, each judged without surrounding spaces
  // and tabs; the texts themselves go to the archive as typed.
  bool complete() const;
};

struct HoldDraft {
  explicit HoldDraft(Date now = Date::now());

  QString name;
  QString reason;
  QString custodian = loginUserName();
  QString participants;
  QString folders;
  QString terms;
  std::vector<std::string> pinnedMessageHashes;  // SHA-256 of messages held by name
  bool useDateRange = false;
  Date from;
  Date to;

  // A name of blanks is a name.
  bool confirmDisabled() const { return name.isEmpty(); }
  // The hold to place: a new upper-case UUID, the texts as typed, created `now`.
  LegalHold hold(Date now = Date::now()) const;
};

// The retention class editor: a class with an empty identifier is a new one.
struct ClassDraft {
  explicit ClassDraft(const RetentionClass& original);

  RetentionClass original;
  QString identifier;
  QString label;
  std::int64_t years = 10;
  bool fromYearEnd = true;

  static constexpr std::int64_t maximumYears = 100;
  QString title() const;
  bool saveDisabled() const { return trimmedOfSpaces(identifier).isEmpty(); }
  QString explanation() const;
  // The identifier trimmed; an empty label falls back to the identifier as typed.
  RetentionClass result() const;
};

// The retention rule editor: a rule with an empty name is a new one.
struct RuleDraft {
  RuleDraft(const RetentionRule& original, const std::vector<RetentionClass>& classes);

  RetentionRule original;
  RetentionRule rule;
  QString participants;
  QString folders;
  QString subjects;

  QString title() const;
  bool saveDisabled() const { return trimmedOfSpaces(QString::fromStdString(rule.name)).isEmpty(); }
  // The rule with its lists rebuilt from the three texts.
  RetentionRule result() const;
  // "Business correspondence — 10 years".
  static QString classRowText(const RetentionClass& retentionClass);
};

// Texts of the completeness report that are computed, not looked up.
namespace gapTexts {
// "message" for one UID, "3 messages" for three.
std::string countPhrase(const GapReport::UIDGap& gap);
// "25.0 %", always with a point.
QString outgoingShare(const GapReport::DirectionSummary& direction);
// Halves away from zero.
long long rounded(double expectation);
}  // namespace gapTexts

}  // namespace vb
