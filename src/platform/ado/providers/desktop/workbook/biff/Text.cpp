#include "platform/ado/providers/desktop/workbook/biff/Text.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/text/Utf8.h"

namespace zelvik::ado::excel::biff {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// iconv's name for a Windows code page number as BIFF stores it.
std::string IconvName(uint16_t codePage) {
  switch (codePage) {
    case 367:
      return "ASCII";
    case 10000:
    case 32768:  // Apple Roman, as BIFF5 writers on the Mac record it
      return "MACINTOSH";
    case 32769:
      return "CP1252";
    default:
      return "CP" + std::to_string(codePage);
  }
}

}  // namespace

void Utf8Writer::Latin1(const uint8_t* bytes, size_t count) {
  if (pendingHigh_ != 0) Finish();
  for (size_t i = 0; i < count; ++i) {
    uint8_t byte = bytes[i];
    if (byte < 0x80) {
      out_.push_back(static_cast<char>(byte));
    } else {
      out_.push_back(static_cast<char>(0xC0 | byte >> 6));
      out_.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
}

void Utf8Writer::Utf16Le(const uint8_t* bytes, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    Unit(static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
  }
}

void Utf8Writer::Finish() {
  if (pendingHigh_ != 0) {
    pendingHigh_ = 0;
    CodePoint(kReplacement);
  }
}

void Utf8Writer::Unit(uint16_t unit) {
  if (unit < 0x80 && pendingHigh_ == 0) {
    out_.push_back(static_cast<char>(unit));
    return;
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    Finish();
    pendingHigh_ = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (pendingHigh_ == 0) {
      CodePoint(kReplacement);
    } else {
      uint32_t point = 0x10000 + ((pendingHigh_ - 0xD800u) << 10) + (unit - 0xDC00u);
      pendingHigh_ = 0;
      CodePoint(point);
    }
    return;
  }
  Finish();
  CodePoint(unit);
}

void Utf8Writer::CodePoint(uint32_t point) { text::AppendUtf8(out_, point); }

CodePageDecoder::CodePageDecoder(uint16_t codePage) { SetCodePage(codePage); }

CodePageDecoder::~CodePageDecoder() { Close(); }

void CodePageDecoder::Close() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
  converter_ = nullptr;
}

void CodePageDecoder::SetCodePage(uint16_t codePage) {
  Close();
  utf16_ = codePage == 1200;
  if (utf16_) return;
  iconv_t converter = iconv_open("UTF-8", IconvName(codePage).c_str());
  // A code page iconv does not know reads as the default one rather than
  // failing the whole workbook over its text.
  if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("UTF-8", "CP1252");
  converter_ = converter;
}

void CodePageDecoder::Append(const uint8_t* bytes, size_t count, std::string& out) const {
  if (utf16_) {
    Utf8Writer writer(out);
    writer.Utf16Le(bytes, count / 2);
    return;
  }
  size_t ascii = 0;
  while (ascii < count && bytes[ascii] < 0x80) ++ascii;
  out.append(reinterpret_cast<const char*>(bytes), ascii);
  if (ascii == count) return;

  auto converter = static_cast<iconv_t>(converter_);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes + ascii));
  size_t inLeft = count - ascii;
  char buffer[256];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (result != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // An unmappable byte or a multi-byte character cut off at the end.
    out.append("\xEF\xBF\xBD");
    ++in;
    --inLeft;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace zelvik::ado::excel::biff
