#pragma once

#include <optional>
#include <string>

#include "zelvik/Api.h"
#include "zelvik/CallSettings.h"
#include "zelvik/Object.h"
#include "zelvik/ResultDocument.h"

namespace zelvik {

// The validator alone: checks one source against ETLConfig.xml in the system
// directory and writes each problem into a result document, without the
// provider probe and without a result database. One object validates one
// source on one thread; copies refer to the same object.
class ZELVIK_API ValidateDataSource {
 public:
  ValidateDataSource();

  // The held document; a new empty one (no document element) when none is held.
  ResultDocument ResultXmlDom();
  // Holds the document itself, not a copy.
  void SetResultXmlDom(const ResultDocument& document);
  // Interactive mode: the sheet checks write into the progress window.
  bool IsShowForm() const;
  void SetIsShowForm(bool value);

  // The source description ("Source;Data Source=/data/sales.mdb"), the
  // source type "0", "1" or "2", the language identifier (no check reads
  // it) and the document for the records. Nothing is checked here.
  void InitializePara(const std::string& DSourceConn, const std::string& DSourceType,
                      const std::string& LType, const ResultDocument& XmlDom);
  // True when the source matches its configuration. Every problem, also a
  // source that does not open, becomes a record; only an unexpected failure
  // arrives as zelvik::Error.
  bool JudgeDataSourceAndTable();
  // The same with settings of its own for this call, over the thread's and the process's.
  bool JudgeDataSourceAndTable(const CallSettings& settings);
  // Appends one record with its six attributes in their fixed order.
  void CreateErrorInfoNode(const std::string& ErrType, const std::string& TypeValue,
                           const std::string& TableName, const std::string& ColumnName,
                           const std::string& ErrInfo);

  // The same object for late-bound calls.
  Ref<Object> AsObject() const;

 private:
  // Pairs the details of the records written since the mark with the document.
  void KeepDetailsSince(size_t mark);

  Ref<Object> validator_;
  // The host's wrapper of the held document, so that its details reach the host.
  std::optional<ResultDocument> document_;
};

}  // namespace zelvik
