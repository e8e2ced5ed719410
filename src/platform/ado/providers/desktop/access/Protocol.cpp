#include "platform/ado/providers/desktop/access/Protocol.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zelvik::ado::mdb {
namespace {

// Far above any real reply (a memo holds at most 1 GB of text), low enough
// that a garbled length cannot make the receiver allocate without bound.
constexpr uint32_t kMaxMessage = 0x7FFFFFF0;

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// Waits until `socket` has something to read, or fails when `deadline` passes.
void AwaitData(int socket, const Deadline& deadline) {
  if (!deadline) return;
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw NoAnswer("no answer in time");
    pollfd ready{socket, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(std::min<int64_t>(left.count(), 60000)));
    if (polled > 0) return;
    if (polled < 0 && errno != EINTR) {
      throw ProtocolError(std::string("waiting failed: ") + std::strerror(errno));
    }
  }
}

bool ReceiveExactly(int socket, char* data, size_t size, bool atStart, const Deadline& deadline) {
  size_t done = 0;
  while (done < size) {
    AwaitData(socket, deadline);
    const ssize_t got = recv(socket, data + done, size - done, 0);
    if (got > 0) {
      done += static_cast<size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0 && done == 0 && atStart) return false;
    throw ProtocolError(got == 0 ? "the message was cut off"
                                 : std::string("receiving failed: ") + std::strerror(errno));
  }
  return true;
}

}  // namespace

MessageWriter::MessageWriter(MessageKind kind) {
  bytes_.assign(4, '\0');
  bytes_.push_back(static_cast<char>(kind));
}

void MessageWriter::PutRaw(const void* data, size_t size) {
  bytes_.append(static_cast<const char*>(data), size);
}

void MessageWriter::PutInt32(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  const unsigned char le[4] = {
      static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
      static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
  PutRaw(le, 4);
}

void MessageWriter::PutText(std::string_view text) {
  PutInt32(static_cast<int32_t>(text.size()));
  PutRaw(text.data(), text.size());
}

void MessageWriter::PutVariant(const Variant& value) {
  const auto kind = static_cast<uint16_t>(value.Kind());
  PutRaw(&kind, sizeof kind);
  switch (value.Kind()) {
    case VariantKind::Empty:
    case VariantKind::Null:
      return;
    case VariantKind::Int16:
    case VariantKind::Int32:
    case VariantKind::Int64: {
      const int64_t integer = value.ToInt64();
      PutRaw(&integer, sizeof integer);
      return;
    }
    case VariantKind::Boolean: {
      const char flag = value.ToBool() ? 1 : 0;
      PutRaw(&flag, 1);
      return;
    }
    case VariantKind::Double:
    case VariantKind::Currency:
    case VariantKind::Date: {
      const double real = value.ToDouble();
      PutRaw(&real, sizeof real);
      return;
    }
    case VariantKind::Text:
    case VariantKind::Binary:
      PutText(value.AsBytes());
      return;
    case VariantKind::Object:
    case VariantKind::Array:
      break;
  }
  throw ProtocolError("an object or array value cannot be sent");
}

void MessageWriter::PutVariants(const std::vector<Variant>& values) {
  PutInt32(static_cast<int32_t>(values.size()));
  for (const Variant& value : values) PutVariant(value);
}

void MessageWriter::PutResult(const ResultSet& result) {
  PutInt32(static_cast<int32_t>(result.columns.size()));
  for (const ColumnInfo& column : result.columns) {
    PutText(column.name);
    PutInt32(column.type);
    PutInt32(column.definedSize);
    PutRaw(&column.precision, 1);
    PutRaw(&column.numericScale, 1);
  }
  PutInt32(static_cast<int32_t>(result.rows.size()));
  for (const auto& row : result.rows) {
    for (const Variant& value : row) PutVariant(value);
  }
}

const std::string& MessageWriter::Frame() {
  const uint32_t length = static_cast<uint32_t>(bytes_.size() - 4);
  for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<char>(length >> (8 * i));
  return bytes_;
}

MessageReader::MessageReader(std::string_view message) : rest_(message) {
  uint8_t kind = 0;
  GetRaw(&kind, 1);
  kind_ = static_cast<MessageKind>(kind);
}

void MessageReader::GetRaw(void* data, size_t size) {
  if (rest_.size() < size) throw ProtocolError("the message ends too early");
  std::memcpy(data, rest_.data(), size);
  rest_.remove_prefix(size);
}

int32_t MessageReader::GetInt32() {
  unsigned char le[4];
  GetRaw(le, 4);
  return static_cast<int32_t>(le[0] | (le[1] << 8) | (le[2] << 16) |
                              (static_cast<uint32_t>(le[3]) << 24));
}

uint32_t MessageReader::GetCount() {
  const int32_t count = GetInt32();
  // Every counted item takes at least one byte, so a count beyond the rest
  // is garbage rather than a reason to allocate.
  if (count < 0 || static_cast<size_t>(count) > rest_.size()) {
    throw ProtocolError("the message holds an impossible count");
  }
  return static_cast<uint32_t>(count);
}

std::string MessageReader::GetText() {
  const uint32_t size = GetCount();
  std::string text(rest_.substr(0, size));
  rest_.remove_prefix(size);
  return text;
}

Variant MessageReader::GetVariant() {
  uint16_t kind = 0;
  GetRaw(&kind, sizeof kind);
  switch (static_cast<VariantKind>(kind)) {
    case VariantKind::Empty:
      return Variant();
    case VariantKind::Null:
      return Variant::Null();
    case VariantKind::Int16:
    case VariantKind::Int32:
    case VariantKind::Int64: {
      int64_t integer = 0;
      GetRaw(&integer, sizeof integer);
      if (static_cast<VariantKind>(kind) == VariantKind::Int16) {
        return Variant(static_cast<int16_t>(integer));
      }
      if (static_cast<VariantKind>(kind) == VariantKind::Int32) {
        return Variant(static_cast<int32_t>(integer));
      }
      return Variant(integer);
    }
    case VariantKind::Boolean: {
      char flag = 0;
      GetRaw(&flag, 1);
      return Variant::Boolean(flag != 0);
    }
    case VariantKind::Double:
    case VariantKind::Currency:
    case VariantKind::Date: {
      double real = 0;
      GetRaw(&real, sizeof real);
      if (static_cast<VariantKind>(kind) == VariantKind::Currency) return Variant::Currency(real);
      if (static_cast<VariantKind>(kind) == VariantKind::Date) return Variant::Date(real);
      return Variant(real);
    }
    case VariantKind::Text:
      return Variant(GetText());
    case VariantKind::Binary:
      return Variant::Binary(GetText());
    case VariantKind::Object:
    case VariantKind::Array:
      break;
  }
  throw ProtocolError("the message holds a value of unknown kind " + std::to_string(kind));
}

std::vector<Variant> MessageReader::GetVariants() {
  const uint32_t count = GetCount();
  std::vector<Variant> values;
  values.reserve(count);
  for (uint32_t i = 0; i < count; ++i) values.push_back(GetVariant());
  return values;
}

ResultSet MessageReader::GetResult() {
  ResultSet result;
  const uint32_t columns = GetCount();
  result.columns.resize(columns);
  for (ColumnInfo& column : result.columns) {
    column.name = GetText();
    column.type = GetInt32();
    column.definedSize = GetInt32();
    GetRaw(&column.precision, 1);
    GetRaw(&column.numericScale, 1);
  }
  const uint32_t rows = GetCount();
  if (columns == 0 && rows != 0) throw ProtocolError("the message holds rows without columns");
  result.rows.reserve(rows);
  for (uint32_t r = 0; r < rows; ++r) {
    std::vector<Variant> row;
    row.reserve(columns);
    for (uint32_t c = 0; c < columns; ++c) row.push_back(GetVariant());
    result.rows.push_back(std::move(row));
  }
  return result;
}

void MessageReader::ExpectEnd() const {
  if (!rest_.empty()) throw ProtocolError("the message holds unexpected bytes at its end");
}

void SendFrame(int socket, const std::string& frame) {
  size_t done = 0;
  while (done < frame.size()) {
    const ssize_t sent = send(socket, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      throw ProtocolError(std::string("sending failed: ") + std::strerror(errno));
    }
    done += static_cast<size_t>(sent);
  }
}

bool ReceiveMessage(int socket, std::string& message, Deadline deadline) {
  unsigned char le[4];
  if (!ReceiveExactly(socket, reinterpret_cast<char*>(le), 4, true, deadline)) return false;
  const uint32_t length =
      le[0] | (le[1] << 8) | (le[2] << 16) | (static_cast<uint32_t>(le[3]) << 24);
  if (length == 0 || length > kMaxMessage) {
    throw ProtocolError("the message has an impossible length");
  }
  // Grows with what arrives, so a false length costs no more than the bytes sent.
  message.clear();
  constexpr size_t kChunk = 1 << 20;
  while (message.size() < length) {
    const size_t piece = std::min<size_t>(kChunk, length - message.size());
    const size_t at = message.size();
    message.resize(at + piece);
    ReceiveExactly(socket, message.data() + at, piece, false, deadline);
  }
  return true;
}

}  // namespace zelvik::ado::mdb
