#pragma once

#include <string>
#include <vector>

#include "zelvik/Api.h"
#include "zelvik/ResultDocument.h"

namespace zelvik {

class ZelvikDll;

// The exit statuses of `zelvik check`; a host may hand them on as they are.
enum class CheckStatus : int {
  Matches = 0,     // True, and the result table was read back without a row
  Differs = 1,     // False with only "T" and "C" records, each stored and read back
  Error = 2,       // the call ended with zelvik::Error instead of a verdict
  Incomplete = 3,  // an "S" or "P" record, or the records not shown to be stored
};

// The rows of Zelvik_ErrInfo as read back after a check.
struct StoredRows {
  std::vector<ErrorRecord> rows;  // in the order the table returns them
  std::string failure;            // why they could not be read; empty when they were
};

// Reads every row of Zelvik_ErrInfo in the result database `RConn`. Never
// throws: a failure (no table, no select right, a lock) is in `failure`,
// never with a password.
ZELVIK_API StoredRows ReadStoredRows(const std::string& RConn);

// What a finished check has shown. A verdict is only as good as the rows
// read back: True or "differs" stand only when no write failed and the
// table holds exactly this run's records, one row for each (none for True).
struct CheckOutcome {
  bool verdict = false;              // the check run's own answer
  std::vector<ErrorRecord> records;  // this run's records, in the order found, with details
  std::string writeFailure;          // why the result write failed; empty when it did not
  StoredRows readBack;               // when stored, each row carries its record's detail
  std::string notStored;             // why the records are not shown stored; empty when they are
  CheckStatus status = CheckStatus::Incomplete;

  bool Stored() const noexcept { return notStored.empty(); }
};

// Decides from a run's answer, its records, its write failure and the rows
// read back; a failed write decides before the rows are compared. Linear in
// the number of records.
ZELVIK_API CheckOutcome JudgeCheckOutcome(bool verdict, std::vector<ErrorRecord> records,
                                          std::string writeFailure, StoredRows readBack);

// After `check` returned `verdict` for the result database `RConn`: reads
// the table back and judges the run's records against it.
ZELVIK_API CheckOutcome ReadBackCheck(const ZelvikDll& check, bool verdict,
                                      const std::string& RConn);

}  // namespace zelvik
