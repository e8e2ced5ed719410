// `zelvik validate`: runs a ValidateDataSource alone on one source and
// prints what it found.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "tools/zelvik/Command.h"
#include "validator/ValidateDataSource.h"
#include "zelvik/Error.h"

namespace zelvik::tool {

namespace {

constexpr int kExitTrue = 0;
constexpr int kExitFalse = 1;
constexpr int kExitError = 2;

constexpr const char* kHelp =
    "usage: zelvik validate --source SOURCECONN --type N [--system-dir DIR]\n"
    "                       [--registry-dir DIR] [--format text|json|xml]\n"
    "Checks one source against ETLConfig.xml in the system directory and prints\n"
    "the error records. Exit status: 0 the source matches, 1 it does not,\n"
    "2 the check failed with an error, 64 bad usage.\n";

struct Record {
  std::string attributes[6];  // ErrID, Type, TypeValue, TableName, ColumnName, ErrInfo
};

const char* const kAttributeNames[6] = {"ErrID",     "Type",       "TypeValue",
                                        "TableName", "ColumnName", "ErrInfo"};

// The type goes to the validator as the decimal text of a 16-bit integer,
// as the check run hands it over.
std::string TypeText(const std::string& text) {
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < -32768 || value > 32767) {
    throw UsageError("--type needs a whole number, not '" + text + "'");
  }
  return std::to_string(value);
}

std::string Required(const std::map<std::string, std::string>& options, const std::string& name) {
  auto found = options.find(name);
  if (found == options.end()) throw UsageError(name + " is required");
  return found->second;
}

std::vector<Record> ReadRecords(const xml::Document& document) {
  std::vector<Record> records;
  for (const xml::Node& error : document.DocumentElement().ChildNodes()) {
    if (error.Type() != xml::NodeType::Element) continue;
    Record record;
    std::vector<xml::Node> attributes = error.Attributes();
    // By position, as the result table's writer reads them.
    for (size_t i = 0; i < 6 && i < attributes.size(); ++i) {
      record.attributes[i] = attributes[i].Text();
    }
    records.push_back(record);
  }
  return records;
}

std::string JsonString(const std::string& text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void PrintJson(bool verdict, const std::vector<Record>& records) {
  std::cout << "{\"verdict\": " << (verdict ? "true" : "false") << ", \"errors\": [";
  for (size_t r = 0; r < records.size(); ++r) {
    std::cout << (r > 0 ? ", " : "") << "{";
    for (size_t i = 0; i < 6; ++i) {
      std::cout << (i > 0 ? ", " : "") << JsonString(kAttributeNames[i]) << ": "
                << JsonString(records[r].attributes[i]);
    }
    std::cout << "}";
  }
  std::cout << "]}\n";
}

// "[C] Orders.ShipRegion: <message>", "[S conn] <message>", "[T] Orders: <message>".
void PrintText(bool verdict, const std::vector<Record>& records) {
  for (const Record& record : records) {
    const std::string& typeValue = record.attributes[2];
    const std::string& table = record.attributes[3];
    const std::string& column = record.attributes[4];
    std::cout << "[" << record.attributes[1] << (typeValue.empty() ? "" : " " + typeValue) << "] ";
    if (!table.empty()) std::cout << table << (column.empty() ? "" : "." + column) << ": ";
    std::cout << record.attributes[5] << "\n";
  }
  std::cout << "verdict: " << (verdict ? "True" : "False") << "\n";
}

}  // namespace

int RunValidate(Arguments args) {
  auto options = ParseOptions(
      args, {"--source", "--type", "--format", "--system-dir", "--registry-dir"}, {"--help"});
  if (options.contains("--help")) {
    std::cout << kHelp;
    return kExitTrue;
  }
  std::string source = Required(options, "--source");
  std::string type = TypeText(Required(options, "--type"));
  std::string format = options.contains("--format") ? options["--format"] : "text";
  if (format != "text" && format != "json" && format != "xml") {
    throw UsageError("unknown format '" + format + "'");
  }
  ApplyDirectoryOptions(options);
  try {
    auto document = MakeRef<xml::Document>();
    document->LoadXml("<root></root>");
    auto validator = MakeRef<validator::ValidateDataSource>();
    validator->InitializePara(source, type, "zh-CN", document);
    bool verdict = validator->JudgeDataSourceAndTable();
    if (format == "xml") {
      std::cout << document->Xml();
    } else if (format == "json") {
      PrintJson(verdict, ReadRecords(*document));
    } else {
      PrintText(verdict, ReadRecords(*document));
    }
    return verdict ? kExitTrue : kExitFalse;
  } catch (const Error& error) {
    std::cerr << "zelvik validate: " << error.what() << "\n";
    if (error.Number() == errc::ClassNotRegistered) {
      std::cerr << "zelvik validate: the message components are found through the registry; "
                   "run `zelvik register` (with the same --registry-dir) first\n";
    }
    return kExitError;
  } catch (const std::exception& error) {
    std::cerr << "zelvik validate: " << error.what() << "\n";
    return kExitError;
  }
}

}  // namespace zelvik::tool
