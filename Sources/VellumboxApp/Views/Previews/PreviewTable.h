#pragma once
// A delimited table (CSV, TSV, …) already read by the engine, shown read-only: a summary of
// its size, delimiter and encoding, a grid with its header row when it has one, striped rows,
// row numbers that can be switched off, and a note when the reader kept only its first rows.
#include <QCoreApplication>
#include <QWidget>

#include "VellumboxApp/Model/PreviewKind.h"

class QTableView;

namespace vb {

class TablePreviewView : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  TablePreviewView(DelimitedText table, QWidget* parent);

  QTableView* grid() const { return grid_; }
  // "commas", "tabs", …, or the delimiter itself.
  static QString delimiterName(char32_t delimiter);

 private:
  DelimitedText table_;
  QTableView* grid_ = nullptr;
};

}  // namespace vb
