#include "VellumboxApp/Views/List/PrintMessages.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QUrl>

namespace vb {

std::optional<QString> PrintMessages::chooseReportFile(QWidget* parent, const QString& proposed) {
  const QString pdf = tr("PDF") + QStringLiteral(" (*.pdf)");
  const QString text = tr("Plain text") + QStringLiteral(" (*.txt)");
  QFileDialog dialog(parent, tr("Save as PDF or Text"), proposed);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setNameFilters({pdf, text});
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, text](const QString& filter) {
    const QString suffix = filter == text ? QStringLiteral("txt") : QStringLiteral("pdf");
    dialog.setDefaultSuffix(suffix);
    const QStringList typed = dialog.selectedFiles();
    if (typed.isEmpty()) return;
    const QFileInfo name(typed.first());
    dialog.selectFile(name.completeBaseName() + QLatin1Char('.') + suffix);
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

void PrintMessages::printPDF(QWidget* parent, const QString& pdfPath) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(tr("Print"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    QFile::remove(printer.outputFileName());
    QFile::copy(pdfPath, printer.outputFileName());
    return;
  }
  // The file goes to CUPS as it is, so the printed pages are exactly the report's.
  const QStringList arguments{QStringLiteral("-d"), printer.printerName(), QStringLiteral("-n"),
                              QString::number(printer.copyCount()), QStringLiteral("--"), pdfPath};
  if (!QProcess::startDetached(QStringLiteral("lp"), arguments))
    QDesktopServices::openUrl(QUrl::fromLocalFile(pdfPath));
}

}  // namespace vb
