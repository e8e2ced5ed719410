#include "platform/ado/providers/desktop/workbook/biff/ContinuedReader.h"

#include <algorithm>

#include "platform/ado/providers/desktop/workbook/biff/RecordIds.h"
#include "platform/ado/providers/desktop/workbook/biff/Text.h"

namespace zelvik::ado::excel::biff {

namespace {

constexpr uint8_t kHighByte = 0x01;
constexpr uint8_t kFarEast = 0x04;
constexpr uint8_t kRichText = 0x08;

}  // namespace

bool ContinuedReader::Advance() {
  uint16_t id;
  if (stream_ == nullptr || !stream_->PeekId(id) || id != record::Continue) return false;
  Record next;
  stream_->Next(next);
  current_ = next.Body();
  return true;
}

void ContinuedReader::Ensure() {
  while (current_.Remaining() == 0) {
    if (!Advance()) ThrowDamaged("a string runs past its record");
  }
}

bool ContinuedReader::AtEnd() {
  while (current_.Remaining() == 0) {
    if (!Advance()) return true;
  }
  return false;
}

uint8_t ContinuedReader::U8() {
  Ensure();
  return current_.U8();
}

uint16_t ContinuedReader::U16() {
  uint16_t low = U8();
  return static_cast<uint16_t>(low | U8() << 8);
}

uint32_t ContinuedReader::U32() {
  uint32_t low = U16();
  return low | static_cast<uint32_t>(U16()) << 16;
}

void ContinuedReader::Skip(size_t count) {
  while (count > 0) {
    Ensure();
    size_t step = std::min(count, current_.Remaining());
    current_.Skip(step);
    count -= step;
  }
}

void ContinuedReader::UnicodeString(size_t characters, std::string& out) {
  uint8_t options = U8();
  uint16_t runs = (options & kRichText) ? U16() : 0;
  uint32_t farEast = (options & kFarEast) ? U32() : 0;
  Characters(characters, options & kHighByte, out);
  Skip(4 * static_cast<size_t>(runs));
  Skip(farEast);
}

void ContinuedReader::Characters(size_t characters, bool utf16, std::string& out) {
  Utf8Writer writer(out);
  while (characters > 0) {
    if (current_.Remaining() == 0) {
      if (!Advance()) ThrowDamaged("a string runs past its record");
      utf16 = current_.U8() & kHighByte;
      continue;
    }
    size_t width = utf16 ? 2 : 1;
    size_t count = std::min(characters, current_.Remaining() / width);
    if (count == 0) ThrowDamaged("a character is split between records");
    const uint8_t* bytes = current_.Take(count * width);
    if (utf16) {
      writer.Utf16Le(bytes, count);
    } else {
      writer.Latin1(bytes, count);
    }
    characters -= count;
  }
}

void ReadCharacters(ByteReader& reader, size_t characters, bool utf16, std::string& out) {
  Utf8Writer writer(out);
  const uint8_t* bytes = reader.Take(characters * (utf16 ? 2 : 1));
  if (utf16) {
    writer.Utf16Le(bytes, characters);
  } else {
    writer.Latin1(bytes, characters);
  }
}

}  // namespace zelvik::ado::excel::biff
