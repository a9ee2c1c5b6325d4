#pragma once
// The window's side of printing messages: the save dialog of a printed report with its
// choice of format, and the print dialog that sends a written PDF to a printer.
#include <QCoreApplication>
#include <QString>
#include <optional>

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
  // Shows the print dialog for the PDF (its pages, copies, collation and order) and prints
  // what it chose (print).
  static void printPDF(QWidget* parent, const QString& pdfPath);
  // The print dialog as printPDF shows it: the report's pages, and no choice that the
  // drawn pages could not follow.
  static void setUp(QPrintDialog& dialog, const QString& pdfPath);
  // Prints the PDF as the dialog set up `printer`: the chosen pages and copies go to its
  // CUPS queue with `lp`, or into the file "Print to File" points to; without `lp` the PDF
  // opens in the default viewer. False when the file could not be written.
  static bool print(const QPrinter& printer, const QString& pdfPath);
};

}  // namespace vb
