#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zelvik/Api.h"
#include "zelvik/Object.h"

namespace zelvik {

// One problem found by a check: the six attributes of an error record, and
// what caused it. The detail is kept beside the result document, never in
// it nor in the result table, and never holds a password.
struct ErrorRecord {
  std::string errId;       // always empty
  std::string type;        // "P" provider, "S" setting/file/connection, "T" table, "C" column
  std::string typeValue;   // "S": "para", "file" or "conn"; "P": the source type
  std::string tableName;   // as configured, or empty
  std::string columnName;  // as configured, or empty
  std::string errInfo;     // the message for the user
  std::string detail;      // what was found, or why it failed; may be empty
};

// The XML result document into which a validator writes its records.
// Copies refer to the same document.
class ZELVIK_API ResultDocument {
 public:
  // A new document holding "<root></root>", ready for records.
  ResultDocument();
  // The document a late-bound call handed back; fails with
  // errc::TypeMismatch when the object is no result document.
  explicit ResultDocument(const Ref<Object>& document);

  // The records in document order, read by attribute position as the result
  // write reads them; fails with errc::SubscriptOutOfRange on a record that
  // lacks one of the six.
  std::vector<ErrorRecord> Records() const;
  // The document as XML text.
  std::string Xml() const;
  // For late-bound calls, e.g. as InitializePara's document argument.
  Ref<Object> AsObject() const;

 private:
  friend class ValidateDataSource;
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace zelvik
