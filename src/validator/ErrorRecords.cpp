#include "validator/ErrorRecords.h"

#include "zelvik/Error.h"

namespace zelvik::validator {

ErrorRecord ReadErrorRecord(const xml::Node& error) {
  const std::vector<xml::Node> attributes = error.Attributes();
  if (attributes.size() < 6) {
    throw Error(errc::SubscriptOutOfRange,
                "a record of the result document has " + std::to_string(attributes.size()) +
                    " attributes, not 6",
                "Zelvik.ValidateDataSource");
  }
  return {attributes[0].Text(),
          attributes[1].Text(),
          attributes[2].Text(),
          attributes[3].Text(),
          attributes[4].Text(),
          attributes[5].Text(),
          {}};
}

std::vector<ErrorRecord> ReadErrorRecords(const xml::Document& document,
                                          const std::vector<std::string>& details) {
  std::vector<ErrorRecord> records;
  xml::Node root = document.DocumentElement();
  if (root.IsEmpty()) return records;
  for (const xml::Node& error : root.ChildNodes()) {
    if (error.Type() != xml::NodeType::Element) continue;
    ErrorRecord record = ReadErrorRecord(error);
    if (records.size() < details.size()) record.detail = details[records.size()];
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace zelvik::validator
