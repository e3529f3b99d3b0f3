/*
 * Returns the site's style sheet as one string: the site's fixed rules, then whatever
 * screenStyleSheet() gives. The screen's rules come last, so where one of equal weight sets the
 * same property, it wins by CSS order. Selectors such as figure.chart, line.axis and text.end
 * match the class names that SvgBarChart writes, so a class renamed on one side loses its style
 * without an error.
 */
#include "kesweb/site_style.h"

#include "render/html_screen.h"

namespace kestrel {

std::string siteStyleSheet() {
  // Adjacent literals join at compile time, so the + before screenStyleSheet() is the only join at
  // run time.
  return "body{margin:0;background:#f4f4f0;color:#1a1a1a;"
         "font-family:\"DejaVu Sans\",\"Liberation Sans\",Arial,sans-serif}\n"
         "header{background:#000080;color:#ffffff;padding:8px 16px}\n"
         "header a{color:#ffffff}\n"
         "p.board{font-size:1.5em;font-weight:bold;margin:0 0 4px}\n"
         "nav a{margin-right:1em}\n"
         "main{padding:0 16px 16px}\n"
         "footer{padding:8px 16px;color:#555555;font-size:0.9em}\n"
         "div.screen{display:inline-block;background:#303030;padding:16px;max-width:100%;"
         "overflow-x:auto}\n"
         "pre.plain{display:inline-block;background:#ffffff;border:1px solid #bbbbbb;padding:8px;"
         "margin:0;max-width:100%;overflow-x:auto;"
         "font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",monospace}\n"
         "table{border-collapse:collapse;margin:0 0 16px;background:#ffffff}\n"
         "th,td{border:1px solid #bbbbbb;padding:2px 8px;text-align:right}\n"
         "th[scope=row],table.top td:first-child,thead th:first-child{text-align:left}\n"
         "figure.chart{margin:0 0 16px;max-width:760px}\n"
         "figure.chart figcaption{font-weight:bold;margin:0 0 4px}\n"
         "figure.chart svg{display:block;width:100%;height:auto;background:#ffffff;"
         "border:1px solid #bbbbbb}\n"
         "figure.chart rect{fill:#1f6fd0}\n"
         "figure.chart line.axis{stroke:#555555}\n"
         "figure.chart text{font-size:12px;fill:#333333}\n"
         "figure.chart text.end{text-anchor:end}\n"
         "ul.periods{columns:8em;max-width:760px}\n"
         "p.missing{background:#fff3cd;border:1px solid #d9b44a;padding:8px;max-width:760px}\n" +
         screenStyleSheet();
}

}  // namespace kestrel
