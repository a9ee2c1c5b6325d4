#pragma once
// The scripts a renderer runs inside a laid-out message page, in the engine's isolated
// world (the page's own scripts never run): a readiness probe, the fitting of tall
// pictures and of the message's width to the sheet, and the measurement of where the
// page may be cut. They rely on the printable page's marks: the message box is the first
// ".body, pre.plain", attachment names carry data-pdf-anchor, and the page defines the
// classes "vellumbox-flat-quotes", "vellumbox-released-widths" and "vellumbox-clipped-width".
// No Qt here: the texts and the reading of the measurement are plain C++.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Export/WebPagePDF.h"

namespace vb::pagescripts {

// Pictures not yet complete, plus 1 while the fonts are loading.
const std::string& readinessProbe();
// A function expression of one root element: declared widths and minimum widths beyond
// 100000 pixels are let go. Append "(root)" to apply it; the reading pane uses it too.
const std::string& impossibleWidthsScript();
// Pictures taller than a sheet shrink to its height, keeping their proportions.
const std::string& fitPicturesScript();
// Makes the message fit the sheet's width, in gentle steps; the zoom, or 1.
const std::string& fitScript();
// The measurement: an object of lists of numbers (see Measurement).
const std::string& breakScript();

// Makes the page print on pages of this size in pixels, without margins, whatever
// @page rules the page has.
std::string capturePageScript(double width, double height);

// What the renderer does with the measurement's answer.
struct Measurement {
  std::vector<WebPagePDF::Anchor> anchors;
  std::vector<double> breakingAt;      // block edges
  std::vector<double> orBetweenLines;  // cuts between text lines
  WebPagePDF::LineBoxes withoutCutting;
  WebPagePDF::LineBoxes ink;
  std::optional<std::pair<double, double>> documentSize;
};
// Reads the answer given as lists of numbers by key; missing keys are empty lists, and
// anchors whose number is not a whole number within range are dropped.
Measurement measurement(const std::map<std::string, std::vector<double>>& answer);

}  // namespace vb::pagescripts
