// The save dialog of a printed report: choosing plain text turns the proposed name into a
// ".txt" file, and back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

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

}  // namespace
}  // namespace vb
