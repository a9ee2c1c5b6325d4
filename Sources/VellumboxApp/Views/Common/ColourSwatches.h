#pragma once
// A row of round swatches, one per tag colour in the palette's order; only the chosen one
// wears a ring. A click chooses a colour.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;

namespace vb {

class ColourSwatches final : public QWidget {
 public:
  // `diameter` of a swatch, `spacing` between two swatches' circles; `onChoose` gets the colour name.
  ColourSwatches(int diameter, int spacing, std::function<void(const QString&)> onChoose, QWidget* parent);
  void setChosen(const QString& name);
  const QString& chosen() const { return chosen_; }
  // The swatch of a colour name (its object name is "swatch-<name>").
  QAbstractButton* swatch(const QString& name) const;

 private:
  QString chosen_;
  std::vector<QAbstractButton*> swatches_;
};

}  // namespace vb
