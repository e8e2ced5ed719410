#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace zelvik::ado::mdb {

// The code page of Jet 3 text: MDB_JET3_CHARSET when set (libmdb reads it
// for names too), else the ANSI code page of the user's locale.
std::string Jet3CodePage();

// Names compare as the engine compares them: folded case, all of Unicode.
std::string CaseFolded(const std::string& text);

// Turns stored text into UTF-8. Jet 3 files hold text in a code page that
// the file does not record (see Jet3CodePage). Later formats hold UTF-16, optionally in the
// engine's compressed form; characters outside the BMP come through whole.
class TextDecoder {
 public:
  explicit TextDecoder(bool codePageText);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  std::string Decode(std::string_view stored);

 private:
  std::string DecodeCodePage(std::string_view stored);
  bool codePageText_;
  iconv_t codePage_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace zelvik::ado::mdb
