#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "zelvik/Variant.h"

// The messages between a connection and its reader process: each one a
// 4-byte little-endian length followed by that many bytes, the first of
// which says what the message is.
namespace zelvik::ado::mdb {

enum class MessageKind : uint8_t {
  Open = 1,           // path
  Execute = 2,        // sql, parameters, whether to report read progress (0 or 1)
  OpenSchema = 3,     // schema, restrictions, whether to report read progress (0 or 1)
  Reuse = 4,          // path: the next connection to the open file takes over
  Opened = 10,        // nothing
  Result = 11,        // result set
  Failure = 12,       // error number, description
  Reading = 13,       // table name: sent before the answer, as the reader starts on a table
  ReadProgress = 14,  // table name, pages read, pages in all: before the answer, when asked
};

// A message that does not decode: the peer is not what it should be.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No message arrived in the time given.
class NoAnswer : public ProtocolError {
 public:
  using ProtocolError::ProtocolError;
};

class MessageWriter {
 public:
  explicit MessageWriter(MessageKind kind);

  void PutInt32(int32_t value);
  void PutText(std::string_view text);
  void PutVariant(const Variant& value);
  void PutVariants(const std::vector<Variant>& values);
  void PutResult(const ResultSet& result);

  // The framed message, ready to send.
  const std::string& Frame();

 private:
  void PutRaw(const void* data, size_t size);
  std::string bytes_;
};

class MessageReader {
 public:
  explicit MessageReader(std::string_view message);

  MessageKind Kind() const { return kind_; }
  int32_t GetInt32();
  std::string GetText();
  Variant GetVariant();
  std::vector<Variant> GetVariants();
  ResultSet GetResult();
  // Fails when bytes are left over.
  void ExpectEnd() const;

 private:
  void GetRaw(void* data, size_t size);
  uint32_t GetCount();
  std::string_view rest_;
  MessageKind kind_;
};

// Sends one framed message; fails with ProtocolError when the peer is gone.
void SendFrame(int socket, const std::string& frame);
// Receives the body of one message. Returns false on a clean end of stream
// before the first byte; fails with ProtocolError on a cut or oversized one,
// and with NoAnswer when `deadline` passes before the whole message is in.
bool ReceiveMessage(int socket, std::string& message,
                    std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

}  // namespace zelvik::ado::mdb
