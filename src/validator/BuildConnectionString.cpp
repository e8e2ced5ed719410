#include "platform/ado/ConnectionString.h"
#include "support/modGlobal.h"
#include "validator/Detail.h"
#include "validator/MessageKeys.h"
#include "validator/ValidateDataSource.h"
#include "zelvik/SourceDescription.h"

namespace zelvik::validator {

namespace {

// `reading` keeps which piece was read last, for the description of a
// failure; it never holds a value.
std::string PieceValue(const SourceDescription& source, size_t index, const char* what,
                       std::string& reading) {
  reading = "piece " + std::to_string(index) + " (" + what + ")";
  return source.Value(index);
}

// A piece that starts with a brace or a quote would otherwise run on into
// the keys after it, hiding a password from the descriptions or naming
// another provider.
std::string Written(const std::string& value) { return ado::ConnectionString::Value(value); }

}  // namespace

void ValidateDataSource::BuildConnectionString() {
  const SourceDescription source(SourceConnInput_, SourceTypeInput_);
  std::string reading;
  try {
    if (SourceTypeInput_ == "0") {
      SourceServer_ = PieceValue(source, 1, "the server", reading);
      SourceDatabase_ = PieceValue(source, 2, "the database", reading);
      std::string user = PieceValue(source, 3, "the user", reading);
      std::string password = PieceValue(source, 4, "the password", reading);
      SourceConnString_ =
          "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=" + Written(user) +
          ";Password=" + Written(password) + ";Initial Catalog=" + Written(SourceDatabase_) +
          ";Data Source=" + Written(SourceServer_);
    } else if (SourceTypeInput_ == "1") {
      SourceDatabase_ = PieceValue(source, 1, "the file", reading);
      SourceConnString_ =
          "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Written(SourceDatabase_) +
          ";Mode=ReadWrite;Persist Security Info=False";
    } else if (SourceTypeInput_ == "2") {
      SourceDatabase_ = PieceValue(source, 1, "the file", reading);
      SourceConnString_ =
          "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Written(SourceDatabase_) +
          ";Extended Properties=Excel 8.0;";
    } else {
      CreateErrorInfoNode("S", "para", "", "", support::GetResString(keys::SourceTypeUnknown),
                          "the source type is " + Quoted(SourceTypeInput_) +
                              "; only 0 (a database server), 1 (a desktop database file) and 2 "
                              "(a workbook) are known");
      SourceConnString_.clear();
    }
  } catch (const std::exception&) {
    CreateErrorInfoNode("S", "para", "", "",
                        support::GetResString(keys::SourceDescriptionUnreadable),
                        "the source description has no " + reading +
                            " of the form label=value; its pieces are separated by \";\" and "
                            "counted from 0");
    SourceConnString_.clear();
  }
}

}  // namespace zelvik::validator
