#include <filesystem>
#include <fstream>
#include <regex>

#include "RunFixture.h"

namespace zelvik::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChromium = "/usr/bin/chromium";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
  return count;
}

// As the html report writes text, and as Chromium serializes it again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The record rows that the page's script left shown.
size_t ShownRecords(const std::string& dom) {
  const std::regex row("<li class=\"record\"[^>]*>");
  size_t shown = 0;
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator();
       ++it) {
    if (it->str().find(" hidden=") == std::string::npos) ++shown;
  }
  return shown;
}

class HtmlReportTest : public RunFixture {
 protected:
  void SetUp() override {
    if (!fs::exists(kChromium)) {
      GTEST_SKIP() << "chromium is not installed (scripts/bootstrap installs it)";
    }
  }

  // Chromium headless on a page, its DOM once the page's script has run.
  std::string Browse(const fs::path& page, const std::string& fragment,
                     const std::string& flags = "") const {
    const std::string command = "timeout 120 " + std::string(kChromium) +
                                " --headless --no-sandbox --disable-gpu --user-data-dir=" +
                                ShellQuoted((dir_ / "chromium").string()) + " " + flags +
                                " --dump-dom " + ShellQuoted("file://" + page.string() + fragment) +
                                " 2>/dev/null";
    return RunCommand(command).out;
  }

  std::vector<RunEntry> Sources() const {
    std::vector<RunEntry> entries;
    for (const RunEntry& entry : Entries()) {
      if (entry.name != "stalled") entries.push_back(entry);
    }
    return entries;
  }
};

// The report of a real run, rendered by a real browser: the summary's
// counts, a row per record with the record's own (Chinese) texts, and the
// type filter that the page's script applies.
TEST_F(HtmlReportTest, ShowsEveryRecordAndFiltersThemInTheBrowser) {
  const std::string file = WriteRunFile(Sources()).string();
  const fs::path page = dir_ / "report.html";
  const ToolRun run = Zelvik({"run", file, "--format", "html", "--output", page.string()});
  const ToolRun json = Zelvik({"run", file, "--format", "json"});
  ASSERT_EQ(run.status, json.status) << run.err;
  const Json document = Json::parse(json.out);

  size_t records = 0;
  size_t columns = 0;
  std::vector<std::string> messages;
  for (const Json& check : document["checks"]) {
    for (const Json& record : check["report"]["errors"]) {
      ++records;
      if (record["Type"] == "C") ++columns;
      messages.push_back(record["ErrInfo"].get<std::string>());
    }
  }
  ASSERT_GT(columns, 0u);
  ASSERT_LT(columns, records);

  const std::string dom = Browse(page, "");
  ASSERT_NE(dom.find("</html>"), std::string::npos) << "the browser rendered nothing";
  EXPECT_EQ(Count(dom, "<li class=\"record\""), records);
  EXPECT_EQ(Count(dom, "<section class=\"source\""), document["checks"].size());
  EXPECT_NE(dom.find("data-shown=\"" + std::to_string(records) + "\""), std::string::npos);
  EXPECT_NE(dom.find("<form id=\"filters\" class=\"filters\" onsubmit"), std::string::npos)
      << "the script shows the filters";
  for (const char* outcome : {"matches", "differs", "incomplete", "error"}) {
    const std::string count = std::to_string(document["summary"]["outcomes"][outcome].get<int>());
    EXPECT_NE(dom.find("data-outcome=\"" + std::string(outcome) + "\"><b>" + count + "</b>"),
              std::string::npos)
        << outcome;
  }
  for (const std::string& message : messages) {
    EXPECT_NE(dom.find("<p class=\"message\">" + Escaped(message) + "</p>"), std::string::npos)
        << message;
  }
  EXPECT_NE(dom.find("不存在"), std::string::npos) << "the zh-CN texts";

  const std::string filtered = Browse(page, "#type=C&source=faulty");
  std::smatch shown;
  ASSERT_TRUE(std::regex_search(filtered, shown, std::regex("data-shown=\"([0-9]+)\"")));
  EXPECT_EQ(shown[1], "1") << "faulty has one C record";
  EXPECT_EQ(Count(filtered, "<li class=\"record\" data-type=\"C\" data-source=\"faulty\""), 1u);
  EXPECT_EQ(ShownRecords(filtered), 1u);

  const std::string searched = Browse(page, "#q=lost");
  EXPECT_EQ(ShownRecords(searched), 2u) << "the table Lost is missing from both faulty sources";

  // With scripts off (a frame sandboxed without scripts, read by the script
  // of the page around it) the browser lays out every source and every
  // record, also at a filtered address, and not the filters.
  const fs::path probe = dir_ / "scripts-off.html";
  std::ofstream(probe)
      << "<!DOCTYPE html><body><iframe sandbox=\"allow-same-origin\" "
         "src=\"report.html#type=C&amp;source=faulty\" onload=\"var page = this.contentDocument; "
         "var laidOut = function (selector) { return Array.prototype.filter.call("
         "page.querySelectorAll(selector), function (node) { return node.getClientRects().length "
         "> 0; }).length; }; document.body.dataset.laidOut = laidOut('section.source') + ' ' + "
         "laidOut('li.record') + ' ' + laidOut('#filters'); document.getElementById('page')"
         ".textContent = page.documentElement.outerHTML\"></iframe>"
         "<script type=\"text/plain\" id=\"page\"></script></body>";
  const std::string still = Browse(probe, "", "--allow-file-access-from-files");
  std::smatch laidOut;
  ASSERT_TRUE(
      std::regex_search(still, laidOut, std::regex("data-laid-out=\"([0-9]+) ([0-9]+) ([0-9]+)\"")))
      << still;
  EXPECT_EQ(std::stoul(laidOut[1]), document["checks"].size());
  EXPECT_EQ(std::stoul(laidOut[2]), records);
  EXPECT_EQ(laidOut[3], "0") << "the filters show";
  EXPECT_EQ(still.find("data-shown="), std::string::npos) << "the report's script ran";
  EXPECT_EQ(Count(still, "<li class=\"record\""), records);
  for (const std::string& message : messages) {
    EXPECT_NE(still.find("<p class=\"message\">" + Escaped(message) + "</p>"), std::string::npos)
        << message;
  }
}

// 360 px wide the page needs no horizontal scrolling; printed, it holds
// every record, whatever the filter, and no filters.
TEST_F(HtmlReportTest, FitsANarrowScreenAndPrintsEveryRecord) {
  const std::string file = WriteRunFile(Sources()).string();
  const fs::path page = dir_ / "report.html";
  Zelvik({"run", file, "--format", "html", "--output", page.string()});
  // Headless windows are 500 px wide at least: the page goes in a frame of 360.
  const fs::path probe = dir_ / "probe.html";
  std::ofstream(probe) << "<!DOCTYPE html><body><iframe src=\"report.html\" "
                          "style=\"width:360px;height:800px;border:0\" onload=\"var page = "
                          "this.contentDocument.documentElement; document.body.dataset.width = "
                          "page.scrollWidth + ' ' + page.clientWidth\"></iframe></body>";
  const std::string narrow = Browse(probe, "", "--allow-file-access-from-files");
  std::smatch width;
  ASSERT_TRUE(std::regex_search(narrow, width, std::regex("data-width=\"([0-9]+) ([0-9]+)\"")))
      << narrow;
  EXPECT_LE(std::stoi(width[1]), std::stoi(width[2])) << "scrolled sideways";
  EXPECT_GT(std::stoi(width[2]), 300);

  const fs::path pdf = dir_ / "report.pdf";
  RunCommand("timeout 120 " + std::string(kChromium) +
             " --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir=" +
             ShellQuoted((dir_ / "chromium").string()) +
             " --print-to-pdf=" + ShellQuoted(pdf.string()) + " " +
             ShellQuoted("file://" + page.string() + "#type=T") + " 2>/dev/null");
  const std::string printed = RunCommand("pdftotext " + ShellQuoted(pdf.string()) + " -").out;
  ASSERT_NE(printed.find("Zelvik report"), std::string::npos) << "no PDF was printed";
  EXPECT_NE(printed.find("Orders.Region"), std::string::npos)
      << "a C record, filtered out on screen";
  EXPECT_EQ(printed.find("Record type"), std::string::npos) << "the filters do not print";
}

// check and validate alone make the same page, for one source.
TEST_F(HtmlReportTest, CheckAloneMakesAPageOfItsOwn) {
  const ToolRun json = Alone("faulty");
  const fs::path page = dir_ / "check.html";
  {
    const std::string orders = "S;Data Source=" + (dir_ / "orders.db").string();
    const ToolRun html =
        Zelvik({"check", "--result", "Provider=SQLite;Data Source=" + (dir_ / "alone.db").string(),
                "--source", orders, "--type", "1", "--system-dir", (dir_ / "faulty").string(),
                "--format", "html"});
    EXPECT_EQ(html.status, json.status);
    std::ofstream(page) << html.out;
  }
  const std::string dom = Browse(page, "");
  const Json document = Json::parse(json.out);
  EXPECT_EQ(Count(dom, "<li class=\"record\""), document["errors"].size());
  for (const Json& record : document["errors"]) {
    EXPECT_NE(dom.find("<p class=\"message\">" + Escaped(record["ErrInfo"].get<std::string>())),
              std::string::npos);
  }
  EXPECT_NE(dom.find("<dd class=\"exit-status\">1</dd>"), std::string::npos);
}

}  // namespace
}  // namespace zelvik::test
