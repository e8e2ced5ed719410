#include "Calls.h"

#include "Bridge.h"
#include "Masking.h"
#include "SourceType.h"
#include "zelvik/CheckOutcome.h"
#include "zelvik/Error.h"
#include "zelvik/ValidateDataSource.h"
#include "zelvik/ZelvikDll.h"

namespace zelvik::python {
namespace {

std::vector<Record> RecordsOf(const std::vector<ErrorRecord>& records, const Secrets& secrets) {
  std::vector<Record> converted;
  converted.reserve(records.size());
  for (const ErrorRecord& record : records) {
    converted.push_back({record.type, record.typeValue, record.tableName, record.columnName,
                         record.errInfo, secrets.Masked(record.detail)});
  }
  return converted;
}

}  // namespace

Run Check(const std::string& result, const std::string& source, int type,
          const std::string& language, bool show, py::object progress) {
  Secrets secrets;
  secrets.AddConnectionString(result);
  secrets.AddSourceDescription(source, type);
  const int16_t sourceType = SourceTypeOf(type, secrets);
  Bridge bridge(std::move(progress), secrets);
  const CallSettings settings = bridge.Settings();
  ZelvikDll dll;
  Run run;
  bridge.Run(
      [&] {
        if (show) {
          run.verdict = dll.Zelvik(result, source, sourceType, language, settings);
          WaitForWindows();
        } else {
          run.verdict = dll.ZelvikNoShow(result, source, sourceType, language, settings);
        }
      },
      [&] {
        // A database that never opened says only that the connection is not
        // open; the write's own failure says why.
        const std::string failure = dll.ResultWriteFailure();
        return failure.empty() ? failure : "the result write failed: " + failure;
      });
  // The verdict and the status stand only on the rows read back, as the command's do.
  const CheckOutcome outcome = ReadBackCheck(dll, run.verdict, result);
  run.records = RecordsOf(outcome.records, secrets);
  if (!outcome.Stored()) run.writeFailure = secrets.Masked(outcome.notStored);
  run.exitStatus = static_cast<int>(outcome.status);
  return run;
}

Result Validate(const std::string& source, int type, const std::string& configFile,
                const std::string& configText, const std::string& systemDir, py::object progress) {
  Secrets secrets;
  secrets.AddSourceDescription(source, type);
  const int16_t sourceType = SourceTypeOf(type, secrets);
  Bridge bridge(std::move(progress), secrets);
  CallSettings settings = bridge.Settings();
  settings.configurationFile = configFile;
  settings.configurationText = configText;
  if (!systemDir.empty()) settings.Set(Setting::SystemDirectory, systemDir);
  ResultDocument document;
  ValidateDataSource validator;
  Result result;
  bridge.Run([&] {
    validator.InitializePara(source, std::to_string(sourceType), "zh-CN", document);
    result.verdict = validator.JudgeDataSourceAndTable(settings);
  });
  result.records = RecordsOf(document.Records(), secrets);
  return result;
}

}  // namespace zelvik::python
