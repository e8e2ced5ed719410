// The reader process of an Access database connection: one connection at a
// time, speaking the messages of Protocol.h on the socket named by --socket.
// A connection that closes may hand it, file still open, to the next one.

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "platform/ado/providers/desktop/access/Protocol.h"
#include "platform/ado/providers/desktop/access/ReaderSettings.h"
#include "platform/ado/providers/desktop/access/helper/Diagnostics.h"
#include "platform/ado/providers/desktop/access/helper/MdbDatabase.h"
#include "platform/ado/providers/desktop/access/helper/ReadingNotice.h"
#include "platform/ado/providers/desktop/access/helper/TextDecoder.h"
#include "platform/ado/providers/desktop/access/helper/Watchdog.h"
#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

MessageWriter Failure(int32_t number, const std::string& description) {
  MessageWriter reply(MessageKind::Failure);
  reply.PutInt32(number);
  reply.PutText(description);
  return reply;
}

MessageWriter Handle(MessageReader& request, std::unique_ptr<MdbDatabase>& database) {
  if (request.Kind() == MessageKind::Open) {
    const std::string path = request.GetText();
    request.ExpectEnd();
    if (database) throw ProtocolError("a second open");
    struct stat info {};
    ArmWatchdog(stat(path.c_str(), &info) == 0 ? info.st_size : 0);
    database = std::make_unique<MdbDatabase>(path);
    return MessageWriter(MessageKind::Opened);
  }
  if (!database) throw ProtocolError("a request before the open");
  if (request.Kind() == MessageKind::Reuse) {
    const std::string path = request.GetText();
    request.ExpectEnd();
    if (path != database->Path()) throw ProtocolError("a reuse for another file");
    database->Reuse();
    return MessageWriter(MessageKind::Opened);
  }
  ArmWatchdog(database->FileBytes());
  MessageWriter reply(MessageKind::Result);
  if (request.Kind() == MessageKind::Execute) {
    const std::string sql = request.GetText();
    const std::vector<Variant> parameters = request.GetVariants();
    WantReadProgress(request.GetInt32() != 0);
    request.ExpectEnd();
    reply.PutResult(database->Execute(sql, parameters));
  } else if (request.Kind() == MessageKind::OpenSchema) {
    const int32_t schema = request.GetInt32();
    const std::vector<Variant> restrictions = request.GetVariants();
    WantReadProgress(request.GetInt32() != 0);
    request.ExpectEnd();
    reply.PutResult(database->OpenSchema(schema, restrictions));
  } else {
    throw ProtocolError("a request of unknown kind");
  }
  return reply;
}

int Serve(int socket) {
  std::unique_ptr<MdbDatabase> database;
  std::string message;
  SendReadingNoticesTo(socket);
  while (ReceiveMessage(socket, message)) {
    MessageReader request(message);
    LibraryMessages();  // what was said before belongs to no request
    ForgetReading();
    MessageWriter reply = [&] {
      try {
        return Handle(request, database);
      } catch (const ProtocolError&) {
        throw;
      } catch (const Error& e) {
        return Failure(e.Number(), e.Description());
      } catch (const std::bad_alloc&) {
        return Failure(errc::OutOfMemory, std::string(kProvider) +
                                              ": the database file needs more memory than "
                                              "there is" +
                                              LibraryMessages());
      } catch (const std::exception& e) {
        return Failure(errc::DataAccess,
                       std::string(kProvider) + ": " + e.what() + LibraryMessages());
      }
    }();
    DisarmWatchdog();
    SendFrame(socket, reply.Frame());
  }
  return 0;
}

}  // namespace
}  // namespace zelvik::ado::mdb

// zelvik-mdb-helper --socket FD [--time-limit SECONDS]
int main(int argc, char** argv) {
  if ((argc != 3 && argc != 5) || std::strcmp(argv[1], "--socket") != 0) return 64;
  if (argc == 5 && std::strcmp(argv[3], "--time-limit") != 0) return 64;
  const int socket = std::atoi(argv[2]);
  if (argc == 5) zelvik::ado::mdb::SetTimeLimit(std::atol(argv[4]));
  // The host may go away at any time; a write then fails instead of killing us.
  signal(SIGPIPE, SIG_IGN);
  zelvik::ado::mdb::LimitOutput();
  zelvik::ado::mdb::CaptureLibraryMessages();
  // libmdb decodes Jet 3 names by this variable; values go through ours.
  setenv(zelvik::ado::mdb::kCodePageVariable, zelvik::ado::mdb::Jet3CodePage().c_str(), 1);
  try {
    return zelvik::ado::mdb::Serve(socket);
  } catch (const zelvik::ado::mdb::ProtocolError&) {
    return 2;  // the host broke the protocol or vanished
  }
}
