// `zelvik validate`: runs a ValidateDataSource alone on one source and
// prints what it found.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "validator/ValidateDataSource.h"
#include "zelvik/Error.h"

namespace zelvik::tools {

namespace {

constexpr int kExitTrue = 0;
constexpr int kExitFalse = 1;
constexpr int kExitError = 2;
constexpr int kExitUsage = 64;

constexpr const char* kUsage =
    "usage: zelvik validate --source SOURCECONN --type N [--system-dir DIR]\n"
    "                       [--registry-dir DIR] [--format text|json|xml]\n"
    "Checks one source against ETLConfig.xml in the system directory and prints\n"
    "the error records. Exit status: 0 the source matches, 1 it does not,\n"
    "2 the check failed with an error, 64 bad usage.\n";

struct ValidateOptions {
  std::string source;
  std::string type;
  std::string format = "text";
  std::optional<std::string> systemDir;
  std::optional<std::string> registryDir;
};

struct Record {
  std::string attributes[6];  // ErrID, Type, TypeValue, TableName, ColumnName, ErrInfo
};

const char* const kAttributeNames[6] = {"ErrID",     "Type",       "TypeValue",
                                        "TableName", "ColumnName", "ErrInfo"};

// The type goes to the validator as the decimal text of a 16-bit integer,
// as the check run hands it over.
std::optional<std::string> TypeText(const std::string& text) {
  try {
    size_t used = 0;
    long value = std::stol(text, &used);
    if (used != text.size() || value < -32768 || value > 32767) return std::nullopt;
    return std::to_string(value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ValidateOptions> ParseOptions(const std::vector<std::string>& args,
                                            std::string& problem) {
  ValidateOptions options;
  bool haveSource = false;
  bool haveType = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
      problem = option.rfind("--", 0) == 0 ? "missing value of " + option : "unexpected " + option;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (option == "--source") {
      options.source = value;
      haveSource = true;
    } else if (option == "--type") {
      std::optional<std::string> type = TypeText(value);
      if (!type) {
        problem = "--type needs a whole number, not '" + value + "'";
        return std::nullopt;
      }
      options.type = *type;
      haveType = true;
    } else if (option == "--format") {
      if (value != "text" && value != "json" && value != "xml") {
        problem = "unknown format '" + value + "'";
        return std::nullopt;
      }
      options.format = value;
    } else if (option == "--system-dir") {
      options.systemDir = value;
    } else if (option == "--registry-dir") {
      options.registryDir = value;
    } else {
      problem = "unknown option " + option;
      return std::nullopt;
    }
  }
  if (!haveSource || !haveType) {
    problem = "--source and --type are required";
    return std::nullopt;
  }
  return options;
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

int RunValidateCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return kExitTrue;
    }
  }
  std::string problem;
  std::optional<ValidateOptions> options = ParseOptions(args, problem);
  if (!options) {
    std::cerr << "zelvik validate: " << problem << "\n" << kUsage;
    return kExitUsage;
  }
  if (options->systemDir) setenv("ZELVIK_SYSTEM_DIR", options->systemDir->c_str(), 1);
  if (options->registryDir) setenv("ZELVIK_REGISTRY_DIR", options->registryDir->c_str(), 1);
  try {
    auto document = MakeRef<xml::Document>();
    document->LoadXml("<root></root>");
    auto validator = MakeRef<validator::ValidateDataSource>();
    validator->InitializePara(options->source, options->type, "zh-CN", document);
    bool verdict = validator->JudgeDataSourceAndTable();
    if (options->format == "xml") {
      std::cout << document->Xml();
    } else if (options->format == "json") {
      PrintJson(verdict, ReadRecords(*document));
    } else {
      PrintText(verdict, ReadRecords(*document));
    }
    return verdict ? kExitTrue : kExitFalse;
  } catch (const Error& error) {
    std::cerr << "zelvik validate: " << error.Description() << " (" << error.Source() << ")\n";
  } catch (const std::exception& error) {
    std::cerr << "zelvik validate: " << error.what() << "\n";
  }
  return kExitError;
}

}  // namespace zelvik::tools
