#include "validator/ValidatorHarness.h"

#include "support/RegisteredEnvironment.h"
#include "windows/WindowProgress.h"

namespace zelvik::test {

namespace {

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> Records(const xml::Document& document) {
  static const char* const kNames[] = {"ErrID",     "Type",       "TypeValue",
                                       "TableName", "ColumnName", "ErrInfo"};
  std::vector<std::string> records;
  for (const xml::Node& error : document.DocumentElement().ChildNodes()) {
    std::vector<xml::Node> attributes = error.Attributes();
    bool wellFormed =
        error.NodeName() == "error" && attributes.size() == 6 && attributes[0].Text().empty();
    std::string record;
    for (size_t i = 0; wellFormed && i < 6; ++i) {
      wellFormed = attributes[i].NodeName() == kNames[i];
      if (i > 0) record += (i > 1 ? "|" : "") + attributes[i].Text();
    }
    records.push_back(wellFormed ? record : "bad record: " + document.Xml());
  }
  return records;
}

ValidatorHarness::ValidatorHarness() : systemDir_(Setting::SystemDirectory, dir_.Path().string()) {
  UseMarkedCatalogue();
}

void ValidatorHarness::WriteConfig(const std::string& xml) const {
  dir_.Write("ETLConfig.xml", xml);
}

Validation ValidatorHarness::Run(const std::string& sourceConn, const std::string& sourceType,
                                 bool showForm) const {
  auto validator = MakeRef<validator::ValidateDataSource>();
  auto document = MakeRef<xml::Document>();
  document->LoadXml("<root></root>");
  validator->SetIsShowForm(showForm);
  validator->SetProgressSink(windows::WindowAndListener());
  validator->InitializePara(sourceConn, sourceType, "zh-CN", document);
  bool verdict = validator->JudgeDataSourceAndTable();
  return {verdict, Records(*document), validator->RecordDetails()};
}

std::string WithDir(std::string text, const std::string& dir) {
  for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
    text.replace(at, 5, dir);
  }
  return text;
}

std::string Config(const std::string& facts) { return "<ETL>" + facts + "</ETL>"; }

std::string Fact(const std::string& table, const std::string& columns) {
  return "<fact OuterSourcetable=\"" + XmlEscaped(table) + "\">" + columns + "</fact>";
}

std::string FieldXml(const std::string& column, const std::string& sourceType,
                     const std::string& isNull, const std::string& length) {
  return "<field caltype=\"\" outersource=\"" + XmlEscaped(column) + "\" sourcetype=\"" +
         sourceType + "\" isnull=\"" + isNull + "\" length=\"" + length + "\"/>";
}

}  // namespace zelvik::test
