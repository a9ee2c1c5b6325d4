#pragma once
// The window's side of printing messages: the save dialog of a printed report with its
// choice of format, and the print dialog that sends a written PDF to a printer.
#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

#include "VellumboxApp/Model/ExportModel.h"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace vb {

class PrintMessages {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Where to save a report: `proposed` (a path ending in "correspondence.pdf") offered, "PDF"
  // or "Plain text" chosen by the file type, whose extension follows the choice. Nothing
  // when cancelled.
  static std::optional<QString> chooseReportFile(QWidget* parent, const QString& proposed);
  // Where a print to a file goes: the chosen pages of the report, written to `into`.
  using WriteToFile = std::function<void(const ExportModel::PrintChoice& choice, const QString& into)>;
  // Shows the print dialog for the PDF of `pages` pages (its pages, copies, collation and
  // order) and prints what it chose (print).
  // What the spooler said when it refused a print, to be shown to the user.
  using Refused = std::function<void(const QString& why)>;
  static void printPDF(QWidget* parent, const QString& pdfPath, std::optional<int> pages, const WriteToFile& writeToFile,
                       const Refused& refused = {});
  // The print dialog as printPDF shows it: the report's pages, and no choice that the
  // drawn pages could not follow.
  static void setUp(QPrintDialog& dialog, std::optional<int> pages);
  // Prints the PDF as the dialog set up `printer`: the chosen pages and copies go to its
  // CUPS queue with `lp`, or to `writeToFile` with the file "Print to File" points to;
  // without `lp` the PDF opens in the default viewer. A job `lp` refuses goes to `refused`
  // with its own words ("The printer did not take the pages: …"), once it has answered.
  static void print(const QPrinter& printer, const QString& pdfPath, const WriteToFile& writeToFile,
                    const Refused& refused = {});
};

}  // namespace vb
