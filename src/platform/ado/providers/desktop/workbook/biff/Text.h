#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvik::ado::excel::biff {

// Appends UTF-16 code units or Latin-1 bytes (BIFF8's two character forms) to
// a UTF-8 string. A surrogate pair may arrive in two calls, since a string can
// change form at a CONTINUE boundary; unpaired surrogates become U+FFFD.
class Utf8Writer {
 public:
  explicit Utf8Writer(std::string& out) : out_(out) {}
  ~Utf8Writer() { Finish(); }
  Utf8Writer(const Utf8Writer&) = delete;
  Utf8Writer& operator=(const Utf8Writer&) = delete;

  void Latin1(const uint8_t* bytes, size_t count);
  void Utf16Le(const uint8_t* bytes, size_t units);
  void Finish();

 private:
  void Unit(uint16_t unit);
  void CodePoint(uint32_t point);

  std::string& out_;
  uint16_t pendingHigh_ = 0;
};

// Decodes the byte strings of BIFF5 in the workbook's code page (CODEPAGE
// record; Windows-1252 when the file has none).
class CodePageDecoder {
 public:
  explicit CodePageDecoder(uint16_t codePage = 1252);
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  void SetCodePage(uint16_t codePage);
  // Bytes the code page cannot map become U+FFFD.
  void Append(const uint8_t* bytes, size_t count, std::string& out) const;

 private:
  void Close();

  void* converter_ = nullptr;  // iconv_t
  bool utf16_ = false;
};

}  // namespace zelvik::ado::excel::biff
