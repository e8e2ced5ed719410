#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/progress/ProgressSink.h"
#include "platform/xml/Document.h"
#include "validator/ErrorRecords.h"
#include "windows/WindowProgress.h"

namespace zelvik::entry {

// The entry class: a host calls Zelvik (with windows) or ZelvikNoShow
// (silent) with its result database, the source and its type, and gets the
// verdict; the result table then holds one row per problem found.
class ZelvikDll : public com::Dispatchable<ZelvikDll> {
 public:
  ZelvikDll() = default;

  // The dispatch members in slot order: ZelvikNoShow, Zelvik, ZelvikInner,
  // JudgeDataSourceProvider, JudgeDataSourceAndTable.
  static const com::MemberTable<ZelvikDll>& Members();

  bool ZelvikNoShow(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                    const std::string& LanguangeID);
  bool Zelvik(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
              const std::string& LanguangeID);
  bool ZelvikInner(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                   const std::string& LanguangeID);
  bool JudgeDataSourceProvider();
  bool JudgeDataSourceAndTable();

  // For C++ hosts, beside the dispatch members: the records of the last run
  // in document order, each with what caused it, and why the result write
  // failed when it did (empty otherwise). Neither ever holds a password.
  std::vector<ErrorRecord> RunRecords() const;
  const std::string& ResultWriteFailure() const noexcept { return ResultWriteFailure_; }

 private:
  // ZelvikInner within the stop of the caller's settings.
  bool RunCheck(const std::string& RConn, const std::string& SourceConn, int16_t SourceType,
                const std::string& LanguangeID);
  // Empties the result table and stores the run's records; the verdict
  // stands only once the last row is in.
  bool ResultWrite(bool verdict);
  // Where the probe looked, for the provider record.
  std::string ProbeDetail() const;

  std::string StoredRConn_;
  std::string StoredSourceConn_;
  std::string SourceTypeText_;
  std::string StoredLanguangeID_;
  std::string ProviderErrInfo_;
  Ref<xml::Document> ResultDoc_;
  xml::Node ResultRoot_;
  bool ShowProgress_ = false;
  // Where the steps of a check go: the progress window, which shows them
  // while ShowProgress_ is set, then the settings' listener.
  progress::ProgressSink* progress_ = &windows::WindowAndListener();
  // Beside the result document, never in it: one per record, in order.
  std::vector<std::string> RecordDetails_;
  std::string ResultWriteFailure_;
};

}  // namespace zelvik::entry
