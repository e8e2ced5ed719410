#include "zelvik/CheckOutcome.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <utility>

#include "platform/ado/Connection.h"
#include "zelvik/ZelvikDll.h"

namespace zelvik {
namespace {

// The five stored attributes, each prefixed by its length so that no two
// records share a key.
std::string KeyOf(const ErrorRecord& record) {
  std::string key;
  for (const std::string* field :
       {&record.type, &record.typeValue, &record.tableName, &record.columnName, &record.errInfo}) {
    key += std::to_string(field->size()) + ':' + *field;
  }
  return key;
}

// When `rows` are `records` one for one (in any order), gives each row the
// detail of its record.
bool MatchRows(std::vector<ErrorRecord>& rows, const std::vector<ErrorRecord>& records) {
  if (rows.size() != records.size()) return false;
  std::unordered_map<std::string, std::vector<size_t>> unmatched;
  unmatched.reserve(records.size());
  // Backwards, so that equal records pair with rows in the order found.
  for (size_t i = records.size(); i-- > 0;) unmatched[KeyOf(records[i])].push_back(i);
  std::vector<std::string> details;
  details.reserve(rows.size());
  for (const ErrorRecord& row : rows) {
    auto found = unmatched.find(KeyOf(row));
    if (found == unmatched.end() || found->second.empty()) return false;
    details.push_back(records[found->second.back()].detail);
    found->second.pop_back();
  }
  for (size_t i = 0; i < rows.size(); ++i) rows[i].detail = std::move(details[i]);
  return true;
}

bool OnlyDiffers(const std::vector<ErrorRecord>& records) {
  return !records.empty() && std::ranges::all_of(records, [](const ErrorRecord& record) {
    return record.type == "T" || record.type == "C";
  });
}

// A null (a host's own row may hold one) reads as the empty text.
std::string TextOf(const ado::Field& field) {
  const Variant& value = field.Value();
  return value.IsNull() ? std::string() : value.ToText();
}

}  // namespace

StoredRows ReadStoredRows(const std::string& RConn) {
  StoredRows stored;
  try {
    ado::Connection connection;
    connection.SetCursorLocation(ado::adUseClient);
    connection.Open(RConn);
    auto rows = connection.Execute(
        "select Type, TypeValue, TableName, ColumnName, ErrInfo from Zelvik_ErrInfo");
    for (; !rows->EOF_(); rows->MoveNext()) {
      ado::Fields fields = rows->GetFields();
      ErrorRecord row;
      row.type = TextOf(fields.Item(0));
      row.typeValue = TextOf(fields.Item(1));
      row.tableName = TextOf(fields.Item(2));
      row.columnName = TextOf(fields.Item(3));
      row.errInfo = TextOf(fields.Item(4));
      stored.rows.push_back(std::move(row));
    }
    connection.Close();
  } catch (const std::exception& failure) {
    stored.rows.clear();
    stored.failure = failure.what();
    if (stored.failure.empty()) stored.failure = "the read failed without a reason";
  }
  return stored;
}

CheckOutcome JudgeCheckOutcome(bool verdict, std::vector<ErrorRecord> records,
                               std::string writeFailure, StoredRows readBack) {
  CheckOutcome outcome;
  outcome.verdict = verdict;
  outcome.records = std::move(records);
  outcome.writeFailure = std::move(writeFailure);
  outcome.readBack = std::move(readBack);
  if (!outcome.writeFailure.empty()) {
    outcome.notStored = "the result write failed: " + outcome.writeFailure;
  } else if (!outcome.readBack.failure.empty()) {
    outcome.notStored = "cannot read the stored records back: " + outcome.readBack.failure;
  } else if (!MatchRows(outcome.readBack.rows, outcome.records)) {
    outcome.notStored = "the result table does not hold this run's records (it holds " +
                        std::to_string(outcome.readBack.rows.size()) + " rows, the run found " +
                        std::to_string(outcome.records.size()) + " records)";
  }
  if (!outcome.Stored()) {
    outcome.status = CheckStatus::Incomplete;
  } else if (verdict) {
    outcome.status = outcome.records.empty() ? CheckStatus::Matches : CheckStatus::Incomplete;
  } else {
    outcome.status = OnlyDiffers(outcome.records) ? CheckStatus::Differs : CheckStatus::Incomplete;
  }
  return outcome;
}

CheckOutcome ReadBackCheck(const ZelvikDll& check, bool verdict, const std::string& RConn) {
  return JudgeCheckOutcome(verdict, check.RunRecords(), check.ResultWriteFailure(),
                           ReadStoredRows(RConn));
}

}  // namespace zelvik
