#include "tools/zelvik/report/HtmlAssets.h"

namespace zelvik::tool {

// Narrow screens: every block wraps, long names and paths break anywhere,
// so that 360 px wide shows no horizontal scroll bar.
const char* const kReportStyle = R"css(
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 60rem; padding: 0.75rem; font: 15px/1.45 "Noto Sans", "WenQuanYi Micro Hei", sans-serif; color: #1d2329; background: #fff; overflow-wrap: anywhere; }
h1 { font-size: 1.4rem; margin: 0 0 0.25rem; }
h2 { font-size: 1.15rem; margin: 0; }
.meta { color: #56606b; margin: 0 0 0.75rem; }
.counts { display: flex; flex-wrap: wrap; gap: 0.5rem; list-style: none; padding: 0; margin: 0.5rem 0; }
.counts li { border: 1px solid #d4d9de; border-radius: 6px; padding: 0.3rem 0.6rem; }
.counts b { font-size: 1.1rem; margin-right: 0.3rem; }
.exit { font-weight: bold; }
.matches { color: #1a7f37; } .differs { color: #9a6700; } .incomplete { color: #bc4c00; } .error, .missing { color: #cf222e; }
.filters { display: flex; flex-wrap: wrap; gap: 0.5rem 1rem; align-items: end; padding: 0.6rem; margin: 0.75rem 0; background: #f4f6f8; border-radius: 6px; }
.filters label { display: flex; flex-direction: column; font-size: 0.85rem; min-width: 8rem; flex: 1 1 8rem; }
.filters select, .filters input { font: inherit; padding: 0.25rem; max-width: 100%; }
.source { border-top: 2px solid #d4d9de; padding: 0.75rem 0; }
.facts { display: grid; grid-template-columns: max-content minmax(0, 1fr); gap: 0.1rem 0.75rem; margin: 0.5rem 0; }
.facts dt { color: #56606b; } .facts dd { margin: 0; }
.tables { margin: 0.25rem 0 0.5rem; padding-left: 1.2rem; color: #56606b; font-size: 0.9rem; }
.records { list-style: none; padding: 0; margin: 0; }
.record { border-left: 4px solid #d4d9de; padding: 0.3rem 0.6rem; margin: 0.4rem 0; background: #fafbfc; }
.record[data-type="T"], .record[data-type="C"] { border-left-color: #d4a72c; }
.record[data-type="S"], .record[data-type="P"] { border-left-color: #cf222e; }
.kind { font-weight: bold; margin-right: 0.4rem; }
.place { font-family: monospace; }
.message { margin: 0.15rem 0; }
.detail { margin: 0; color: #56606b; font-size: 0.9rem; white-space: pre-wrap; }
.failure { color: #cf222e; white-space: pre-wrap; }
.none { color: #56606b; }
[hidden] { display: none !important; }
@media print {
  .filters { display: none !important; }
  .source, .record { display: block !important; }
  body { max-width: none; }
}
)css";

// Filters by record type and source and a search box; their state lives in
// the address's fragment (#type=C&source=sales&q=Orders), so a filtered view
// can be passed on. Without scripts the page shows every record.
const char* const kReportScript = R"js(
(function () {
  var filters = document.getElementById("filters");
  var type = document.getElementById("filter-type");
  var source = document.getElementById("filter-source");
  var search = document.getElementById("filter-search");
  var shown = document.getElementById("shown");
  var records = Array.prototype.slice.call(document.querySelectorAll(".record"));
  var sources = Array.prototype.slice.call(document.querySelectorAll(".source"));
  function fromFragment() {
    var wanted = {};
    location.hash.replace(/^#/, "").split("&").forEach(function (pair) {
      var at = pair.indexOf("=");
      if (at > 0) wanted[pair.slice(0, at)] = decodeURIComponent(pair.slice(at + 1));
    });
    type.value = wanted.type || "";
    source.value = wanted.source || "";
    search.value = wanted.q || "";
    if (type.value !== (wanted.type || "")) type.value = "";
    if (source.value !== (wanted.source || "")) source.value = "";
  }
  function apply(store) {
    var text = search.value.trim().toLowerCase();
    var count = 0;
    records.forEach(function (record) {
      var show = (!type.value || record.dataset.type === type.value) &&
                 (!source.value || record.dataset.source === source.value) &&
                 (!text || record.textContent.toLowerCase().indexOf(text) >= 0);
      record.hidden = !show;
      if (show) count++;
    });
    sources.forEach(function (block) {
      var filtered = type.value || text;
      var any = block.querySelector(".record:not([hidden])") !== null;
      block.hidden = (source.value && block.dataset.source !== source.value) ||
                     (filtered && !any);
    });
    shown.textContent = count + " of " + records.length + " records shown";
    shown.dataset.shown = String(count);
    if (store) {
      var parts = [];
      if (type.value) parts.push("type=" + encodeURIComponent(type.value));
      if (source.value) parts.push("source=" + encodeURIComponent(source.value));
      if (search.value) parts.push("q=" + encodeURIComponent(search.value));
      history.replaceState(null, "", parts.length ? "#" + parts.join("&") : location.pathname);
    }
  }
  filters.hidden = false;
  fromFragment();
  apply(false);
  [type, source].forEach(function (control) { control.addEventListener("change", function () { apply(true); }); });
  search.addEventListener("input", function () { apply(true); });
  window.addEventListener("hashchange", function () { fromFragment(); apply(false); });
})();
)js";

}  // namespace zelvik::tool
