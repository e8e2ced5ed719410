#include "platform/ado/providers/desktop/access/MdbSession.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/ado/providers/desktop/access/Protocol.h"
#include "platform/ado/providers/desktop/access/ReaderProcess.h"
#include "platform/ado/providers/desktop/access/ReaderProgram.h"
#include "platform/ado/providers/desktop/access/ReaderSettings.h"
#include "platform/ado/providers/desktop/access/SpareReader.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

// The host side stays thin: every request goes to the reader as it stands,
// every reply comes back as a result or as the reader's own error.
class MdbSession : public ProviderSession {
 public:
  // The key is taken before the file is opened: a file that changes while
  // it is read then differs from its key, and its reader is not reused.
  MdbSession(std::string path, progress::ProgressSink& progress)
      : path_(std::move(path)),
        progress_(progress),
        program_(mdb::ReaderProgramPath()),
        key_(mdb::KeyOf(program_, path_)),
        answerLimit_(mdb::ReaderAnswerLimit(key_ ? key_->file.size : 0)) {
    if (Resume()) return;
    reader_ = Start();
    mdb::MessageWriter request(mdb::MessageKind::Open);
    request.PutText(path_);
    Expect(Exchange(request), mdb::MessageKind::Opened).ExpectEnd();
  }

  ~MdbSession() override {
    if (key_ && reader_->Running() && reader_->OwnedHere()) {
      mdb::KeepSpareReader(std::move(*key_), std::move(reader_));
    }
  }

  ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters) override {
    mdb::MessageWriter request(mdb::MessageKind::Execute);
    request.PutText(sql);
    request.PutVariants(parameters);
    request.PutInt32(ReportsReads());
    return ReadResult(Exchange(request));
  }

  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) override {
    mdb::MessageWriter request(mdb::MessageKind::OpenSchema);
    request.PutInt32(schema);
    request.PutVariants(restrictions);
    request.PutInt32(ReportsReads());
    return ReadResult(Exchange(request));
  }

 private:
  // The reader reports how far its reads get only when someone listens.
  int32_t ReportsReads() const { return progress_.Listening() ? 1 : 0; }

  // Takes over the thread's spare reader when it has read this very file
  // and still answers; one that has died is simply not used.
  bool Resume() {
    reader_ = mdb::TakeSpareReader(key_);
    if (!reader_) return false;
    try {
      mdb::MessageWriter request(mdb::MessageKind::Reuse);
      request.PutText(path_);
      const std::string reply = reader_->Exchange(
          request.Frame(), std::min(answerLimit_, std::chrono::seconds(mdb::kSpareAnswerSeconds)));
      mdb::MessageReader answer(reply);
      if (answer.Kind() == mdb::MessageKind::Opened) {
        answer.ExpectEnd();
        return true;
      }
    } catch (const mdb::ProtocolError&) {
    }
    reader_.reset();
    return false;
  }

  std::unique_ptr<mdb::ReaderProcess> Start() {
    try {
      return std::make_unique<mdb::ReaderProcess>(program_, mdb::ReaderTimeLimit());
    } catch (const mdb::ProtocolError& e) {
      throw Error(errc::DataAccess,
                  std::string(kProvider) + ": the database file '" + path_ +
                      "' cannot be opened: " + e.what(),
                  kProvider);
    }
  }

  [[noreturn]] void Unreadable(const std::string& why) const {
    throw Error(errc::DataAccess,
                std::string(kProvider) + ": the database file '" + path_ +
                    "' could not be read (the reader stopped: " + why + ")",
                kProvider);
  }

  [[noreturn]] void Broken(const std::string& fault) {
    try {
      reader_->Fail(fault);
    } catch (const mdb::ProtocolError& e) {
      Unreadable(e.what());
    }
  }

  std::string Exchange(mdb::MessageWriter& request) {
    try {
      return reader_->Exchange(request.Frame(), answerLimit_,
                               [this](const Progress& step) { progress_.Step(step); });
    } catch (const mdb::ProtocolError& e) {
      Unreadable(e.what());
    }
  }

  mdb::MessageReader Expect(const std::string& reply, mdb::MessageKind kind) {
    try {
      mdb::MessageReader reader(reply);
      if (reader.Kind() == mdb::MessageKind::Failure) {
        const int32_t number = reader.GetInt32();
        const std::string description = reader.GetText();
        reader.ExpectEnd();
        throw Error(number, description, kProvider);
      }
      if (reader.Kind() != kind) throw mdb::ProtocolError("it sent an answer of the wrong kind");
      return reader;
    } catch (const mdb::ProtocolError& e) {
      Broken(std::string("it sent no proper answer: ") + e.what());
    }
  }

  ResultSet ReadResult(const std::string& reply) {
    mdb::MessageReader reader = Expect(reply, mdb::MessageKind::Result);
    try {
      ResultSet result = reader.GetResult();
      reader.ExpectEnd();
      return result;
    } catch (const mdb::ProtocolError& e) {
      Broken(std::string("it sent no proper answer: ") + e.what());
    }
  }

  std::string path_;
  progress::ProgressSink& progress_;
  std::string program_;
  std::optional<mdb::ReaderKey> key_;  // none when the file could not be examined
  std::chrono::seconds answerLimit_;
  std::unique_ptr<mdb::ReaderProcess> reader_;
};

}  // namespace

std::unique_ptr<ProviderSession> OpenMdbSession(const ConnectionString& connection,
                                                progress::ProgressSink& progress) {
  const std::string path = connection.Get("Data Source");
  if (path.empty()) {
    throw Error(errc::DataAccess,
                std::string(kProvider) +
                    ": the connection string names no database file "
                    "(Data Source is missing or empty)",
                kProvider);
  }
  return std::make_unique<MdbSession>(path, progress);
}

}  // namespace zelvik::ado
