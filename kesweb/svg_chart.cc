/*
 * Writes one chart as HTML text through out_, piece by piece, keeping no bars in memory. The
 * constructor opens the figure and the svg and draws the axis, each bar() adds a rectangle to the
 * right of the last, and finish() closes the tags. No destructor closes them, so finish() must
 * come once, after the last bar.
 */
#include "kesweb/svg_chart.h"

#include <algorithm>
#include <charconv>

#include "text/text_format.h"

namespace kestrel {
namespace {

// The drawing's own units; the page scales it to its width.
constexpr double kWidth = 720;
// SVG's y grows downwards: the axis lies at 20 + 140 = 160.
constexpr double kPlotTop = 20;
constexpr double kPlotHeight = 140;
constexpr double kHeight = 184;

// A length with two decimals, as "%.2f" writes it (to_chars rounds the
// same way, without printf's cost for each of a page's thousands).
void appendHundredths(std::string& text, double value) {
  char digits[32];
  const std::to_chars_result end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  // to_chars writes no terminating null, so end.ptr marks the end.
  text.append(digits, end.ptr);
}

}  // namespace

// Both counts are raised to at least 1 because bar() divides by them; the scale text still shows
// largest as given.
SvgBarChart::SvgBarChart(TextOut out, std::string_view label, int64_t bars, int64_t largest)
    : out_(std::move(out)),
      bars_(std::max<int64_t>(bars, 1)),
      largest_(std::max<int64_t>(largest, 1)) {
  out_("<figure class=\"chart\">\n<figcaption>" + std::string(label) + "</figcaption>\n" +
       formatText("<svg viewBox=\"0 0 %.0f %.0f\" role=\"img\" "
                  "aria-label=\"",
                  kWidth, kHeight) +
       std::string(label) +
       formatText("\">\n<line class=\"axis\" x1=\"0\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\"/>\n"
                  "<text class=\"scale\" x=\"0\" y=\"14\">%lld</text>\n",
                  kPlotTop + kPlotHeight, kWidth, kPlotTop + kPlotHeight,
                  static_cast<long long>(largest)));
}

void SvgBarChart::bar(std::string_view periodHtml, int64_t value) {
  // With 30 bars and a largest of 200, a slot is 24 wide; the third bar, of value 50, gets x 48,
  // height 35 and y 125.
  const double width = kWidth / static_cast<double>(bars_);
  const double height = kPlotHeight * static_cast<double>(value) / static_cast<double>(largest_);
  const double x = width * static_cast<double>(drawn_++);
  std::string rect = "<rect x=\"";
  appendHundredths(rect, x);
  rect += "\" y=\"";
  appendHundredths(rect, kPlotTop + kPlotHeight - height);
  rect += "\" width=\"";
  // A fifth of the slot stays as a gap; above 1152 bars the 0.5 minimum takes over.
  appendHundredths(rect, std::max(width * 0.8, 0.5));
  rect += "\" height=\"";
  appendHundredths(rect, height);
  rect += "\"><title>";
  rect += periodHtml;
  rect += ": " + std::to_string(value) + "</title></rect>\n";
  out_(rect);
}

void SvgBarChart::finish(std::string_view firstHtml, std::string_view lastHtml) {
  const double labels = kPlotTop + kPlotHeight + 20;
  out_(formatText("<text class=\"period\" x=\"0\" y=\"%.0f\">", labels) + std::string(firstHtml) +
       formatText("</text>\n<text class=\"period end\" x=\"%.0f\" y=\"%.0f\">", kWidth, labels) +
       std::string(lastHtml) + "</text>\n</svg>\n</figure>\n");
}

}  // namespace kestrel
