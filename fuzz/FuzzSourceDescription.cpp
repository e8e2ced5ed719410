#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Harnesses.h"
#include "platform/ado/ConnectionString.h"
#include "platform/xml/Document.h"
#include "validator/ValidateDataSourcePeer.h"
#include "zelvik/Error.h"

namespace zelvik::fuzz {
namespace {

// A built connection string that does not read back as what it was built
// from lets a description change the provider or hide a password from the
// masking: that is a finding, not an error.
void Expect(bool holds, const char* what, const std::string& built) {
  if (holds) return;
  std::fprintf(stderr, "%s: %s\n", what, built.c_str());
  std::abort();
}

// The keys each source type's connection string is built with, in order.
std::vector<std::string> KeysOf(const std::string& type) {
  if (type == "0") {
    return {"Provider", "Persist Security Info", "User ID",
            "Password", "Initial Catalog",       "Data Source"};
  }
  if (type == "1") return {"Provider", "Data Source", "Mode", "Persist Security Info"};
  return {"Provider", "Data Source", "Extended Properties"};
}

}  // namespace

void FuzzSourceDescription(Input input) {
  if (input.empty()) return;
  const std::string type(1, static_cast<char>('0' + input[0] % 3));
  const std::string description(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1);
  auto validator = MakeRef<validator::ValidateDataSource>();
  validator->InitializePara(description, type, "zh-CN", MakeRef<xml::Document>());
  validator::ValidateDataSourcePeer peer(*validator);
  try {
    peer.BuildConnectionString();
  } catch (const Error&) {
    // A description it cannot read is recorded through the message texts,
    // which a harness has not registered: nothing was built.
    return;
  }
  const std::string& built = peer.SourceConnString();
  if (built.empty()) return;
  ado::ConnectionString parsed;
  try {
    parsed = ado::ConnectionString::Parse(built);
  } catch (const Error&) {
    Expect(false, "the built connection string does not parse", built);
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : parsed.Pairs()) keys.push_back(key);
  Expect(keys == KeysOf(type), "a value swallowed or added keys", built);
  const char* provider = type == "0" ? "SQLOLEDB.1" : "Microsoft.Jet.OLEDB.4.0";
  Expect(parsed.Get("Provider") == provider, "the provider changed", built);
  Expect(parsed.Get("Data Source") == (type == "0" ? peer.SourceServer() : peer.SourceDatabase()),
         "the data source changed", built);
  if (type == "0") {
    Expect(parsed.Get("Initial Catalog") == peer.SourceDatabase(), "the catalogue changed", built);
  }
}

}  // namespace zelvik::fuzz
