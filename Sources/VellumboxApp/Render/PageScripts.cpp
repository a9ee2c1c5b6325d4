/*
 * Supplies the JavaScript that readies, fits and measures a laid-out page, and turns the
 * measurement into C++ values. The caller polls the readiness probe, then runs the picture fit,
 * the width fit, the measurement and the capture rule in that order. The order matters: the
 * measurement reads the zoom that the width fit leaves in the message box's inline style, and
 * positions taken before either fit would be stale. The measuring script and measurement() share
 * nothing but the key names of the answer, so a key renamed in one must be renamed in the other.
 */
#include "VellumboxApp/Render/PageScripts.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vb::pagescripts {

namespace {

// The inline style is read first and the width attribute only when that gives zero or no number.
// Units are ignored: "200000px" becomes auto, while "100%" reads as 100 and stays. An undeclared
// width parses to NaN, which is never above the limit. The root's descendants are changed, not the
// root itself.
constexpr const char* impossibleWidths = R"JS((function (root) {
  var limit = 100000;
  var all = root.querySelectorAll('*');
  for (var i = 0; i < all.length; i++) {
    var e = all[i];
    var declared = parseFloat(e.style.width);
    if (!declared) declared = parseFloat(e.getAttribute('width') || '');
    if (declared > limit) e.style.setProperty('width', 'auto', 'important');
    if (parseFloat(e.style.minWidth) > limit) e.style.setProperty('min-width', '0', 'important');
  }
}))JS";

}  // namespace

// A picture that failed to load also counts as complete, so a refused one does not hold the page
// up. Two pictures still loading together with loading fonts give 3; the caller asks again while
// the answer is at least 1 and its settling time lasts.
const std::string& readinessProbe() {
  static const std::string script = R"JS((function () {
  var waiting = 0;
  for (var i = 0; i < document.images.length; i++) if (!document.images[i].complete) waiting++;
  if (document.fonts && document.fonts.status !== 'loaded') waiting++;
  return waiting;
})())JS";
  return script;
}

const std::string& impossibleWidthsScript() {
  static const std::string script = impossibleWidths;
  return script;
}

// Works on the box as laid out, not the file's own size: a picture 800 wide and 1972 high becomes
// 400 by 986. One of exactly 986 is left alone, and the width is kept at 1 or more so that a very
// narrow picture does not vanish.
const std::string& fitPicturesScript() {
  static const std::string script = R"JS((function () {
  var sheet = 986, changed = 0;
  for (var i = 0; i < document.images.length; i++) {
    var image = document.images[i];
    var box = image.getBoundingClientRect();
    if (!(box.height > sheet)) continue;
    image.style.setProperty('height', sheet + 'px', 'important');
    image.style.setProperty('width', Math.max(1, Math.round(box.width * sheet / box.height)) + 'px', 'important');
    changed++;
  }
  return changed;
})())JS";
  return script;
}

const std::string& fitScript() {
  // The spliced text is a bare function expression, so the "(box)" after it makes the call. It
  // runs before any width is measured, or one absurd width would decide the zoom.
  static const std::string script = std::string(R"JS((function () {
  var width = 657.7066666666666;
  var box = document.querySelector('.body, pre.plain');
  if (!box) return 1;
  box.style.zoom = '';
  box.classList.remove('vellumbox-flat-quotes', 'vellumbox-released-widths', 'vellumbox-clipped-width');
  )JS") + impossibleWidths + R"JS((box);
  var inside = box.querySelectorAll('*');
  for (var i = 0; i < inside.length; i++) {
    var e = inside[i];
    var style = getComputedStyle(e);
    var across = (style.overflowX === 'auto' || style.overflowX === 'scroll') && e.scrollWidth > e.clientWidth + 1;
    var down = (style.overflowY === 'auto' || style.overflowY === 'scroll') && e.scrollHeight > e.clientHeight + 1;
    if (across || down) e.style.setProperty('overflow', 'visible', 'important');
    if (down) {
      e.style.setProperty('height', 'auto', 'important');
      e.style.setProperty('max-height', 'none', 'important');
    }
  }
  var laid = function () { return document.documentElement.scrollWidth; };
  if (laid() <= width + 0.5) return 1;
  box.classList.add('vellumbox-flat-quotes');
  if (laid() <= width + 0.5) return 1;
  box.classList.add('vellumbox-released-widths');
  var wide = laid();
  if (wide <= width + 0.5) return 1;
  if (wide > 2 * width) {
    box.classList.add('vellumbox-clipped-width');
    wide = laid();
    if (wide <= width + 0.5) return 1;
  }
  var zoom = Math.max(1 / 3, width / wide);
  box.style.zoom = String(zoom);
  return zoom;
})())JS";
  return script;
}

// Walks the elements depth first, taking the bottoms of non-inline boxes as block edges and
// pictures 4 to 986 pixels high as wholes. Edges more than a pixel inside a whole picture are
// dropped: for one from 100 to 400, an edge at 250 goes and one at 400 stays. Sorting comes before
// the removal of duplicates, which compares neighbours only.
const std::string& breakScript() {
  // Each text rectangle counts as a line, except those whose middle lies inside a whole picture;
  // if that would leave none, all are kept. Lists of tops and bottoms are filled in step and
  // paired by index. The reported height ends just below the last ink: ink down to 400.3 on a page
  // 900 high gives 403.
  static const std::string script = R"JS((function () {
  var sheet = 986;
  var blocks = [0], wholeTops = [], wholeBottoms = [], inked = 0, inkTops = [], inkBottoms = [];
  var box = document.querySelector('.body, pre.plain');
  var zoom = 1;
  if (box) {
    var declared = parseFloat(box.style.zoom);
    if (declared > 0 && isFinite(declared)) zoom = declared;
  }
  var sx = window.scrollX, sy = window.scrollY;
  // Boxes inside the zoomed message are reported at their unzoomed size.
  var onPage = function (node, r) {
    var k = zoom !== 1 && box && box.contains(node) ? zoom : 1;
    return {left: r.left * k + sx, top: r.top * k + sy, bottom: r.bottom * k + sy, width: r.width * k, height: r.height * k};
  };
  var paints = function (style) {
    if (style.backgroundImage && style.backgroundImage !== 'none') return true;
    var colour = style.backgroundColor;
    if (colour && colour !== 'transparent' && colour.indexOf('rgba(0, 0, 0, 0)') !== 0) return true;
    var sides = ['Top', 'Right', 'Bottom', 'Left'];
    for (var i = 0; i < 4; i++)
      if (style['border' + sides[i] + 'Style'] !== 'none' && parseFloat(style['border' + sides[i] + 'Width']) > 0) return true;
    return false;
  };
  var walk = function (element) {
    var holds = false;
    for (var n = element.firstChild; n; n = n.nextSibling)
      if (n.nodeType === 3 && /\S/.test(n.nodeValue)) holds = true;
    for (var child = element.firstElementChild; child; child = child.nextElementSibling) {
      var inside = walk(child);
      var r = onPage(child, child.getBoundingClientRect());
      var picture = child.tagName === 'IMG' && child.hasAttribute('src');
      var visible = r.width >= 4 && r.height >= 4;
      if ((visible && picture) || inside) holds = true;
      if (r.height > 0) {
        var top = Math.floor(r.top), bottom = Math.floor(r.bottom);
        if (picture && r.height >= 4 && r.height <= sheet) { wholeTops.push(top); wholeBottoms.push(bottom); }
        var style = getComputedStyle(child);
        if (visible && (picture || paints(style))) {
          inked = Math.max(inked, bottom);
          if (picture || !inside) { inkTops.push(top); inkBottoms.push(bottom); }
        }
        if (style.display.indexOf('inline') !== 0 && style.display !== 'none') blocks.push(bottom);
      }
    }
    return holds;
  };
  walk(document.body);
  var pageHeight = (document.scrollingElement || document.documentElement).scrollHeight;
  blocks.push(Math.ceil(pageHeight));
  var insideWhole = function (e) {
    for (var i = 0; i < wholeTops.length; i++) if (wholeTops[i] + 1 < e && e < wholeBottoms[i] - 1) return true;
    return false;
  };
  blocks = blocks.filter(function (e) { return !insideWhole(e); });
  blocks.sort(function (a, b) { return a - b; });
  blocks = blocks.filter(function (e, i) { return i === 0 || blocks[i - 1] !== e; });
  var lines = [];
  var texts = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  var range = document.createRange();
  while (texts.nextNode()) {
    var text = texts.currentNode;
    if (!/\S/.test(text.nodeValue)) continue;
    range.selectNodeContents(text);
    var rects = range.getClientRects();
    for (var i = 0; i < rects.length; i++) {
      var line = onPage(text, rects[i]);
      if (!(line.height > 0)) continue;
      lines.push([line.top, line.bottom]);
      inkTops.push(line.top);
      inkBottoms.push(line.bottom);
      inked = Math.max(inked, line.bottom);
    }
  }
  var kept = lines.filter(function (l) { return !insideWhole(Math.floor((l[0] + l[1]) / 2 + 0.5)); });
  if (kept.length === 0) kept = lines;
  kept.sort(function (a, b) { return a[1] - b[1] || a[0] - b[0]; });
  var ids = [], lefts = [], tops = [], widths = [], heights = [];
  var marked = document.querySelectorAll('[data-pdf-anchor]');
  for (var m = 0; m < marked.length; m++) {
    var number = Number(marked[m].getAttribute('data-pdf-anchor'));
    if (!isFinite(number)) continue;
    var boxes = marked[m].getClientRects();
    for (var j = 0; j < boxes.length; j++) {
      var a = onPage(marked[m], boxes[j]);
      if (a.width > 0 && a.height > 0) { ids.push(number); lefts.push(a.left); tops.push(a.top); widths.push(a.width); heights.push(a.height); }
    }
  }
  return {
    blocks: blocks,
    lineTops: kept.map(function (l) { return l[0]; }), lineBottoms: kept.map(function (l) { return l[1]; }),
    wholeTops: wholeTops, wholeBottoms: wholeBottoms, inkTops: inkTops, inkBottoms: inkBottoms,
    anchorIDs: ids, anchorLefts: lefts, anchorTops: tops, anchorWidths: widths, anchorHeights: heights,
    size: [document.documentElement.scrollWidth, Math.min(pageHeight, Math.ceil(inked) + 2)]
  };
})())JS";
  return script;
}

std::string capturePageScript(double width, double height) {
  // to_chars ignores the locale, so the decimal mark is a point, as CSS requires: 657.70667
  // becomes "657.707px".
  const auto pixels = [](double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    return std::string(buffer, end) + "px";
  };
  // The style element is found again by its id, so a second call replaces the rule. Appending
  // moves it to the end of the document, where it wins over earlier @page rules.
  return "(function () {\n"
         "  var style = document.getElementById('vellumbox-capture-page') || document.createElement('style');\n"
         "  style.id = 'vellumbox-capture-page';\n"
         "  style.textContent = '@page { size: " + pixels(width) + " " + pixels(height) + "; margin: 0 }';\n"
         "  document.documentElement.appendChild(style);\n"
         "  return 1;\n"
         "})()";
}

Measurement measurement(const std::map<std::string, std::vector<double>>& answer) {
  const auto list = [&](const char* key) -> const std::vector<double>& {
    // Static because a reference to it is returned for a missing key and must outlive the call.
    static const std::vector<double> none;
    const auto found = answer.find(key);
    return found == answer.end() ? none : found->second;
  };
  Measurement m;
  m.ink = WebPagePDF::LineBoxes(list("inkTops"), list("inkBottoms"));
  std::vector<double> tops = list("lineTops"), bottoms = list("lineBottoms");
  // Cuts are taken from the text lines alone, before the whole pictures join the same lists below.
  m.orBetweenLines = WebPagePDF::cutsBetween(tops, bottoms);
  // Both lists are trimmed to the shorter one, so that pictures appended next stay paired: three
  // tops and two bottoms leave two pairs.
  tops.resize(std::min(tops.size(), bottoms.size()));
  bottoms.resize(tops.size());
  const std::vector<double>& wholeTops = list("wholeTops");
  const std::vector<double>& wholeBottoms = list("wholeBottoms");
  for (std::size_t i = 0; i < std::min(wholeTops.size(), wholeBottoms.size()); ++i) {
    tops.push_back(wholeTops[i]);
    bottoms.push_back(wholeBottoms[i]);
  }
  m.withoutCutting = WebPagePDF::LineBoxes(tops, bottoms);
  m.breakingAt = list("blocks");
  const std::vector<double>& ids = list("anchorIDs");
  const std::vector<double>& lefts = list("anchorLefts");
  const std::vector<double>& anchorTops = list("anchorTops");
  const std::vector<double>& widths = list("anchorWidths");
  const std::vector<double>& heights = list("anchorHeights");
  for (std::size_t i = 0; i < ids.size() && i < lefts.size() && i < anchorTops.size() && i < widths.size() &&
                          i < heights.size();
       ++i) {
    // A fraction is cut off, 7.9 to 7. The range is checked before the cast, because converting a
    // double that does not fit in 64 bits is undefined.
    const double number = std::trunc(ids[i]);
    // A page may carry any number; only those a 64-bit position can hold name an attachment.
    if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18) continue;
    m.anchors.push_back({static_cast<std::int64_t>(number), lefts[i], anchorTops[i], widths[i], heights[i]});
  }
  const std::vector<double>& size = list("size");
  // Without two values above 1 the size stays empty, and the caller falls back on the engine's own
  // content size.
  if (size.size() == 2 && size[0] > 1 && size[1] > 1) m.documentSize = std::make_pair(size[0], size[1]);
  return m;
}

}  // namespace vb::pagescripts
