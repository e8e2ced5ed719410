#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zelvik/Api.h"
#include "zelvik/CallSettings.h"
#include "zelvik/Object.h"
#include "zelvik/ResultDocument.h"

namespace zelvik {

// The entry class. A check takes the host's result database (RConn, a
// connection string: "Provider=SQLite;Data Source=/data/results.db"), the
// source description, the source type (0 SQL Server, 1 desktop database
// file, 2 workbook) and a language identifier. It replaces the rows of
// Zelvik_ErrInfo in the result database, which the host creates, with one
// row per problem and returns True only when there was none and the rows
// were stored. A result database that cannot be opened at all arrives as
// zelvik::Error instead of a verdict. The object keeps its state between
// calls and is used by one thread at a time; copies refer to the same object.
class ZELVIK_API ZelvikDll {
 public:
  ZelvikDll();

  // Silent.
  bool ZelvikNoShow(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                    const std::string& LanguangeID);
  // With the progress window and, when the check fails, the error list
  // window; returns without waiting for them (see WaitForWindows).
  bool Zelvik(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
              const std::string& LanguangeID);
  // The same calls with settings of their own for this call, over the
  // thread's and the process's.
  bool ZelvikNoShow(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                    const std::string& LanguangeID, const CallSettings& settings);
  bool Zelvik(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
              const std::string& LanguangeID, const CallSettings& settings);
  // The check run in the mode of the last call: silent on a new object.
  bool ZelvikInner(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                   const std::string& LanguangeID);
  // Whether the provider for the last run's source type is installed, and
  // the validator's verdict on the last run's inputs.
  bool JudgeDataSourceProvider();
  bool JudgeDataSourceAndTable();

  // The last run's records in the order they were found, each with its detail.
  std::vector<ErrorRecord> RunRecords() const;
  // Why the last run could not store its records; empty when it could.
  std::string ResultWriteFailure() const;

  // The same object for late-bound calls.
  Ref<Object> AsObject() const;

 private:
  Ref<Object> dll_;
};

// Serves the windows of interactive checks on this thread until the user
// has closed them all; returns at once when none is shown or there is no
// display.
ZELVIK_API void WaitForWindows();

}  // namespace zelvik
