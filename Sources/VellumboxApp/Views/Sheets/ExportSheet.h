#pragma once
// The sheet that exports messages of the open archive: a destination folder, a format
// (portable HTML, mbox, Maildir, .eml or PDF files), which messages (the selection, what
// the list shows, the whole archive) and the format's options. Every option but the
// destination and the scope is kept in the preferences, so the next export starts from
// the last choices; the last folder chosen is remembered too.
#include <QString>
#include <array>
#include <optional>

#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vb {

class ChosenPathRow;
class ExportFileNameSection;
class OrganisationModel;
class SearchModel;

class ExportSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  enum class ExportChoice { portable, mbox, maildir, eml, pdf };
  static constexpr std::array allChoices{ExportChoice::portable, ExportChoice::mbox, ExportChoice::maildir,
                                         ExportChoice::eml, ExportChoice::pdf};
  static std::string_view rawValue(ExportChoice choice);
  // The writer's format; none for the portable export.
  static std::optional<ExportFormat> formatOf(ExportChoice choice);

  // Offers what `search` lists and counts as one of the scopes.
  ExportSheet(ExportModel& model, const SearchModel& search, const OrganisationModel& organisation, QWidget* parent);

  ExportChoice choice() const { return choice_; }
  ExportScope scope() const { return scope_; }
  const std::optional<QString>& destination() const { return destination_; }
  // The folder the export folder is made in, as the folder panel chose it; remembered.
  void setDestination(const QString& folder);

 private:
  void choose();
  void confirm();
  void update();
  void fillScopes();

  ExportModel& model_;
  const SearchModel& search_;
  const OrganisationModel& organisation_;
  std::optional<QString> destination_;
  ExportChoice choice_ = ExportChoice::portable;
  ExportScope scope_ = ExportScope::currentView;
  ChosenPathRow* destinationRow_;
  QComboBox* format_;
  QLabel* explanation_;
  QComboBox* scopePicker_;
  QGroupBox* pictures_;
  QButtonGroup* images_;
  QWidget* fetchWarning_;  // shown while linked pictures are to be fetched
  QLabel* noFetchNote_;   // says nothing is fetched: shown while nothing is
  QGroupBox* attachments_;
  QCheckBox* attachFiles_;
  ExportFileNameSection* fileNames_;
  QGroupBox* portable_;
  QLineEdit* title_;
  QCheckBox* attachmentFiles_;
  QSpinBox* inlineMB_;
  QCheckBox* zip_;
  QLabel* zipNote_;
  QGroupBox* evidence_;
  QCheckBox* includeEvidence_;
  QLabel* readmeNote_;
};

}  // namespace vb
