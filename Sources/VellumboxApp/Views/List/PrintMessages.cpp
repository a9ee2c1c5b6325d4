#include "VellumboxApp/Views/List/PrintMessages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QUrl>

#include "VellumboxApp/Model/ExportModel.h"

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

void PrintMessages::printPDF(QWidget* parent, const QString& pdfPath, std::optional<int> pages,
                             const WriteToFile& writeToFile, const Refused& refused) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  setUp(dialog, pages);
  if (dialog.exec() == QDialog::Accepted) print(printer, pdfPath, writeToFile, refused);
}

void PrintMessages::setUp(QPrintDialog& dialog, std::optional<int> pages) {
  dialog.setWindowTitle(tr("Print"));
  // Only what is honoured below is offered: no selection, no current page, and nothing
  // that asks for the pages to be laid out anew (paper size, margins, orientation — the
  // page set-up behind "Properties" — or grey instead of colour): the report's pages are
  // A4 sheets already drawn, sent as they are.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies);
  // The dialog shows its colour choice again whenever the printer changes: it is moved into
  // a holder that is never shown.
  if (auto* colour = dialog.findChild<QWidget*>(QStringLiteral("colorMode"))) {
    auto* hidden = new QWidget(&dialog);
    hidden->hide();
    colour->setParent(hidden);
  }
  if (pages) dialog.setMinMax(1, *pages);
}

void PrintMessages::print(const QPrinter& printer, const QString& pdfPath, const WriteToFile& writeToFile,
                          const Refused& refused) {
  ExportModel::PrintChoice choice;
  if (printer.printRange() == QPrinter::PageRange) {
    choice.firstPage = printer.fromPage();
    choice.lastPage = printer.toPage();
  }
  choice.copies = printer.copyCount();
  choice.collated = printer.collateCopies();
  choice.reversed = printer.pageOrder() == QPrinter::LastPageFirst;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    return writeToFile(choice, printer.outputFileName());
  // The file goes to CUPS as it is, so the printed pages are exactly the report's; CUPS
  // picks the pages and makes the copies.
  QStringList arguments{QStringLiteral("-d"), printer.printerName(), QStringLiteral("-n"), QString::number(choice.copies)};
  if (choice.firstPage >= 1) {
    // For a printer the dialog also takes lists of pages ("1-3, 7"): each range is passed on.
    QStringList ranges;
    for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
      ranges << QStringLiteral("%1-%2").arg(range.from).arg(range.to);
    if (ranges.isEmpty()) ranges << QStringLiteral("%1-%2").arg(choice.firstPage).arg(choice.lastPage);
    arguments << QStringLiteral("-P") << ranges.join(QLatin1Char(','));
  }
  arguments << QStringLiteral("-o") << (choice.collated ? QStringLiteral("collate=true") : QStringLiteral("collate=false"));
  if (choice.reversed) arguments << QStringLiteral("-o") << QStringLiteral("outputorder=reverse");
  if (printer.duplex() == QPrinter::DuplexLongSide)
    arguments << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
  else if (printer.duplex() == QPrinter::DuplexShortSide)
    arguments << QStringLiteral("-o") << QStringLiteral("sides=two-sided-short-edge");
  arguments << QStringLiteral("--") << pdfPath;
  // The spooler answers at once whether it took the job: what it says when it does not (no
  // such printer, a queue that rejects jobs) is the reason the user is given.
  auto* spooler = new QProcess(QCoreApplication::instance());
  spooler->setProgram(QStringLiteral("lp"));
  spooler->setArguments(arguments);
  spooler->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(spooler, &QProcess::errorOccurred, spooler, [spooler, pdfPath](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    // Without `lp` the PDF opens in the default viewer, which can print it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(pdfPath));
    spooler->deleteLater();
  });
  QObject::connect(spooler, &QProcess::finished, spooler, [spooler, refused](int code, QProcess::ExitStatus status) {
    spooler->deleteLater();
    if (status == QProcess::NormalExit && code == 0) return;
    const QString said = QString::fromLocal8Bit(spooler->readAllStandardError()).trimmed();
    const QString reason = !said.isEmpty() ? said
                           : status == QProcess::NormalExit
                               ? tr("lp ended with status %1 and said nothing").arg(code)
                               : tr("lp stopped before it answered");
    if (refused) refused(tr("The printer did not take the pages: %1").arg(reason));
  });
  spooler->start();
}

}  // namespace vb
