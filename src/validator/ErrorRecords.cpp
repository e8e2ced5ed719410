#include "validator/ErrorRecords.h"

namespace zelvik::validator {

std::vector<ErrorRecord> ReadErrorRecords(const xml::Document& document,
                                          const std::vector<std::string>& details) {
  std::vector<ErrorRecord> records;
  xml::Node root = document.DocumentElement();
  if (root.IsEmpty()) return records;
  for (const xml::Node& error : root.ChildNodes()) {
    if (error.Type() != xml::NodeType::Element) continue;
    std::vector<xml::Node> attributes = error.Attributes();
    auto text = [&](size_t position) {
      return position < attributes.size() ? attributes[position].Text() : std::string();
    };
    const size_t index = records.size();
    records.push_back({text(0), text(1), text(2), text(3), text(4), text(5),
                       index < details.size() ? details[index] : std::string()});
  }
  return records;
}

}  // namespace zelvik::validator
