#pragma once
// The About box: the product's name and icon, its version with the build beside it, the
// credits (claim, maker and a link to the maker's site) and the copyright line.
#include <QCoreApplication>
#include <QDialog>

namespace vb {

class AboutDialog final : public QDialog {
  // One context for every interface text: the English text alone is the key.
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  // Shows the one About box of the process, raising it when it is already open.
  static void showFor(QWidget* parent);
};

}  // namespace vb
