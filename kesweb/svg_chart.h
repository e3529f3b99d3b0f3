// A bar chart drawn as inline SVG: one bar a period, scaled to the
// largest value, with each bar's period and value as its tooltip. It
// needs no script, no font file and no network, and is written bar by bar
// as the values come.
#ifndef KESTREL_KESWEB_SVG_CHART_H_
#define KESTREL_KESWEB_SVG_CHART_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "render/row_sink.h"

namespace kestrel {

class SvgBarChart {
 public:
  // bars: how many bar() calls follow; largest: the largest of their
  // values. label: what the chart shows ("Callers by day"), already HTML.
  SvgBarChart(TextOut out, std::string_view label, int64_t bars, int64_t largest);
  // periodHtml: the period as HTML text.
  void bar(std::string_view periodHtml, int64_t value);
  // first and last: the periods written under the chart's ends.
  void finish(std::string_view firstHtml, std::string_view lastHtml);

 private:
  TextOut out_;
  int64_t bars_;
  int64_t largest_;
  int64_t drawn_ = 0;
};

}  // namespace kestrel

#endif
