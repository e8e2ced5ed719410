#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ado/providers/desktop/workbook/biff/ByteReader.h"
#include "platform/ado/providers/desktop/workbook/biff/RecordStream.h"

namespace zelvik::ado::excel::biff {

// Reads a record together with the CONTINUE records that extend it (SST,
// STRING), taking each CONTINUE from the stream only when the data runs on.
// Without a stream it reads the one record alone.
class ContinuedReader {
 public:
  ContinuedReader(const Record& record, RecordStream* stream)
      : current_(record.Body()), stream_(stream) {}

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  void Skip(size_t count);
  // True when neither this record nor a CONTINUE after it has data left.
  bool AtEnd();

  // Reads a BIFF8 string (cch already read): option byte, optional rich-text
  // and far-east sizes, the characters, then skips the rich-text runs and
  // far-east data. Where the characters cross into a CONTINUE, that record
  // starts with a fresh option byte that says whether they go on compressed.
  void UnicodeString(size_t characters, std::string& out);

  // The same string without its length prefix read here: BIFF8 names and
  // sheet names carry their length elsewhere.
  void Characters(size_t characters, bool utf16, std::string& out);

 private:
  // Moves to the next CONTINUE; false when there is none.
  bool Advance();
  void Ensure();

  ByteReader current_;
  RecordStream* stream_;
};

// Reads characters of a string that cannot cross into a CONTINUE (sheet and
// defined names) and appends them as UTF-8.
void ReadCharacters(ByteReader& reader, size_t characters, bool utf16, std::string& out);

}  // namespace zelvik::ado::excel::biff
