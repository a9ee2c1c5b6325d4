// The save dialog of a printed report: choosing plain text turns the proposed name into a
// ".txt" file, and back. Printing to a file writes the pages and copies the print dialog
// chose, and stops between its steps when cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <optional>
#include <sstream>

#include "ArchiveStore/Export/WebPagePDF.h"
#include "VellumboxApp/Views/List/PrintMessages.h"

namespace vb {
namespace {

TEST(PrintMessages, TheChosenFormatSetsTheFileNameExtension) {
  QStringList names;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(types && name);
    names << name->text();
    for (const int type : {1, 0, 1}) {
      types->setCurrentIndex(type);
      emit types->activated(type);
      names << name->text();
    }
    dialog->reject();
  });
  EXPECT_FALSE(PrintMessages::chooseReportFile(nullptr, QDir::home().filePath(QStringLiteral("correspondence.pdf"))));
  EXPECT_EQ(names, (QStringList{QStringLiteral("correspondence.pdf"), QStringLiteral("correspondence.txt"),
                                QStringLiteral("correspondence.pdf"), QStringLiteral("correspondence.txt")}));
}

// A report of three pages, told apart by their widths: 100, 200 and 300 points.
QString threePageReport(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("report.pdf"));
  QPdfWriter writer(path);
  writer.setResolution(72);
  writer.setPageMargins(QMarginsF());
  writer.setPageSize(QPageSize(QSizeF(100, 400), QPageSize::Point));
  QPainter painter(&writer);
  for (int page = 2; page <= 3; ++page) {
    painter.drawText(QPointF(10, 20), QString::number(page - 1));
    writer.setPageSize(QPageSize(QSizeF(100 * page, 400), QPageSize::Point));
    writer.newPage();
  }
  painter.drawText(QPointF(10, 20), QStringLiteral("3"));
  painter.end();
  return path;
}

std::vector<int> pageWidths(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::vector<int> widths;
  if (const auto boxes = WebPagePDF::mediaBoxes(bytes.str()))
    for (const WebPagePDF::MediaBox& box : *boxes) widths.push_back(static_cast<int>(box.width + 0.5));
  return widths;
}

TEST(PrintMessages, PrintingToAFileWritesThePagesAndCopiesChosen) {
  QTemporaryDir folder;
  const QString report = threePageReport(folder);
  ASSERT_EQ(pageWidths(report), (std::vector<int>{100, 200, 300}));
  struct Case {
    const char* what;
    int from, to, copies;
    bool collated, reversed;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"every page", 0, 0, 1, true, false, {100, 200, 300}},
      {"pages from 2 to 2", 2, 2, 1, true, false, {200}},
      {"two collated copies of 2 to 3", 2, 3, 2, true, false, {200, 300, 200, 300}},
      {"two copies of each page, last first", 2, 3, 2, false, true, {300, 300, 200, 200}},
      {"a range past the end", 3, 9, 1, true, false, {300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
    if (c.from >= 1) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
    }
    printer.setCopyCount(c.copies);
    printer.setCollateCopies(c.collated);
    printer.setPageOrder(c.reversed ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    bool written = false;
    PrintMessages::print(printer, report, [&](const ExportModel::PrintChoice& choice, const QString& into) {
      EXPECT_EQ(into, printer.outputFileName());
      written = ExportModel::writeChosenPages(report, choice, into, {}, {});
    });
    EXPECT_TRUE(written);
    EXPECT_EQ(pageWidths(printer.outputFileName()), c.widths);
  }
  // Cancelled, the print writes nothing.
  const CancellationToken cancel;
  cancel.cancel();
  const QString never = folder.filePath(QStringLiteral("never.pdf"));
  EXPECT_THROW(ExportModel::writeChosenPages(report, {}, never, {}, cancel), OperationCancelled);
  EXPECT_FALSE(QFile::exists(never));
}

// A print goes to the spooler (`lp`); when it refuses the job, its own words reach the user,
// and a job it takes says nothing. A stand-in `lp` first on PATH plays the spooler.
TEST(PrintMessages, ASpoolersRefusalIsReportedInItsWords) {
  QTemporaryDir folder;
  const QString report = threePageReport(folder);
  const QString lp = folder.filePath(QStringLiteral("lp"));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(folder.path()) + ":" + path);
  struct Case {
    const char* what;
    const char* script;
    QString said;
  };
  const Case cases[] = {
      {"refused", "echo 'lp: The printer or class does not exist.' >&2; exit 1",
       QStringLiteral("The printer did not take the pages: lp: The printer or class does not exist.")},
      {"refused without a word", "exit 3", QStringLiteral("The printer did not take the pages: lp ended with status 3 and said nothing")},
      {"taken", "echo 'request id is Office-12 (1 file(s))'; exit 0", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream script(lp.toStdString());
      script << "#!/bin/sh\n" << c.script << "\n";
    }
    QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::NativeFormat);
    std::optional<QString> said;
    bool ended = false;
    PrintMessages::print(printer, report, {}, [&](const QString& why) { said = why; });
    // The spooler's process is the application's child until it has answered.
    auto* spooler = QCoreApplication::instance()->findChildren<QProcess*>().value(0);
    ASSERT_TRUE(spooler);
    QObject::connect(spooler, &QObject::destroyed, [&] { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    EXPECT_EQ(said.value_or(QString()), c.said);
  }
  qputenv("PATH", path);
}

// The print dialog offers the report's pages and nothing it would not honour: no paper size,
// margins, orientation or grey printing, which the drawn A4 pages cannot follow.
TEST(PrintMessages, ThePrintDialogOffersTheReportsPages) {
  QTemporaryDir folder;
  const QString report = threePageReport(folder);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    seen = true;
    EXPECT_EQ(dialog->minPage(), 1);
    EXPECT_EQ(dialog->maxPage(), 3);
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintShowPageSize));
    // Its options shown, printing to a file: the choices that would need other pages stay out of sight.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text().contains(QStringLiteral("Options"))) button->click();
    if (auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabs")))
      tabs->setCurrentWidget(dialog->findChild<QWidget*>(QStringLiteral("optionsTab")));
    for (const char* name : {"colorMode", "properties"}) {
      auto* choice = dialog->findChild<QWidget*>(QLatin1String(name));
      EXPECT_TRUE(!choice || !choice->isVisibleTo(dialog)) << name;
    }
    dialog->reject();
  });
  PrintMessages::printPDF(nullptr, report, 3, {});
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace vb
