#pragma once
// The panel of the archive overview that sets whether opening one of the archive's
// messages may reach other servers: Standard (the application's own setting) or the
// archive's own four switches. Unlike the settings window it edits copies, written to the
// archive (and its audit chain) only by "Apply"; each time it comes on screen it reloads
// what the archive stores. Under a regime that requires it, own settings that reach out
// need a name and a reason. Without a window's model of its own the panel works on the most
// recent window's, taken when it loads: Apply writes to the archive whose settings it shows,
// never to one that came to the front since.
#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vb {

class ReadingModel;

class SenderImageSettings final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  explicit SenderImageSettings(ReadingModel* model, QWidget* parent = nullptr);

  // The reading model of the window most recently settled or in front; installed by the
  // application.
  static inline std::function<ReadingModel*()> mostRecentModel;

  // Takes the stored settings into the controls, discarding unsaved edits.
  void load();
  // Whether the controls differ from what the archive stores (the name and reason aside).
  bool changed() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool hasArchive() const;
  void loadSwitches();
  void refresh();
  void save();

  QPointer<ReadingModel> given_;
  // The model and the archive whose settings the controls hold, since the last load.
  QPointer<ReadingModel> model_;
  QString loadedArchive_;
  QLabel* noArchive_ = nullptr;
  QWidget* content_ = nullptr;
  QRadioButton* standard_ = nullptr;
  QRadioButton* own_ = nullptr;
  QLabel* standardMeaning_ = nullptr;
  QWidget* ownSwitches_ = nullptr;
  QCheckBox* remoteContent_ = nullptr;
  QCheckBox* openLinks_ = nullptr;
  QCheckBox* gravatar_ = nullptr;
  QCheckBox* bimi_ = nullptr;
  QWidget* authorisation_ = nullptr;
  QWidget* authorisationFields_ = nullptr;
  QLineEdit* authorisedBy_ = nullptr;
  QLineEdit* reason_ = nullptr;
  QLabel* storedAuthorisation_ = nullptr;
  QWidget* notApplied_ = nullptr;
  QPushButton* apply_ = nullptr;
  bool loading_ = false;
};

}  // namespace vb
