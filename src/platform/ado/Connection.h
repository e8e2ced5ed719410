#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Provider.h"
#include "platform/ado/Recordset.h"
#include "platform/progress/ProgressSink.h"
#include "zelvik/Variant.h"

namespace zelvik::ado {

enum CursorLocationEnum : int32_t { adUseServer = 2, adUseClient = 3 };

// A connection of the data access layer. Destroying an open connection
// closes it.
class Connection {
 public:
  Connection() = default;
  // The readers of the connection tell `progress` how far their reads have
  // got; it outlives the connection.
  explicit Connection(progress::ProgressSink& progress) : progress_(&progress) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  int32_t CursorLocation() const noexcept { return cursorLocation_; }
  void SetCursorLocation(int32_t location) noexcept { cursorLocation_ = location; }
  // Seconds that Open waits for a server (a "Connect Timeout" key in the
  // connection string wins) and that each Execute may run; 0 is no limit.
  // The defaults keep a silent server or a locked table from blocking a
  // check without end.
  int32_t ConnectionTimeout() const noexcept { return connectionTimeout_; }
  void SetConnectionTimeout(int32_t seconds) noexcept { connectionTimeout_ = seconds; }
  int32_t CommandTimeout() const noexcept { return commandTimeout_; }
  void SetCommandTimeout(int32_t seconds) noexcept { commandTimeout_ = seconds; }

  // Opens through the provider named by Provider=. A user or password given
  // here is added to the connection string's own; options -1 is a
  // synchronous open. Fails when the connection is already open.
  void Open(const std::string& connectionString, const std::string& user = {},
            const std::string& password = {}, int32_t options = -1);
  // Fails with errc::ObjectClosed when the connection is not open: callers
  // rely on that.
  void Close();
  bool IsOpen() const noexcept { return session_ != nullptr; }

  // Returns a recordset standing on its first row. Parameters bind to "?"
  // placeholders; callers that pass none send the text as it stands.
  std::shared_ptr<Recordset> Execute(const std::string& commandText,
                                     const std::vector<Variant>& parameters = {},
                                     int32_t options = -1);
  std::shared_ptr<Recordset> OpenSchema(int32_t schema,
                                        const std::vector<Variant>& restrictions = {});

  // The description of the source for messages: the connection string with
  // any password removed.
  const std::string& Description() const noexcept { return description_; }

 private:
  ProviderSession& Session();
  int32_t cursorLocation_ = adUseServer;
  int32_t connectionTimeout_ = 15;
  int32_t commandTimeout_ = kDefaultCommandTimeout;
  progress::ProgressSink* progress_ = &progress::NoProgress();
  std::unique_ptr<ProviderSession> session_;
  std::string description_;
};

}  // namespace zelvik::ado
