#include "platform/ado/providers/desktop/access/helper/TextDecoder.h"

#include <glib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ado/providers/desktop/access/ReaderSettings.h"
#include "platform/text/Utf8.h"
#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

// The compressed form starts with FF FE; a zero byte then toggles between
// one byte per character (the low byte, high byte zero) and plain UTF-16LE.
std::u16string Utf16Units(std::string_view stored) {
  std::u16string units;
  const auto* bytes = reinterpret_cast<const uint8_t*>(stored.data());
  size_t size = stored.size();
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    bool compressed = true;
    for (size_t i = 2; i < size;) {
      if (bytes[i] == 0) {
        compressed = !compressed;
        ++i;
      } else if (compressed) {
        units += static_cast<char16_t>(bytes[i++]);
      } else if (i + 1 < size) {
        units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        i += 2;
      } else {
        break;
      }
    }
    return units;
  }
  units.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2)
    units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  return units;
}

}  // namespace

std::string CaseFolded(const std::string& text) {
  gchar* folded = g_utf8_casefold(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = folded == nullptr ? text : folded;
  g_free(folded);
  return result;
}

std::string Jet3CodePage() {
  const char* configured = std::getenv(kCodePageVariable);
  if (configured != nullptr && *configured != '\0') return configured;
  // A Jet 3 file holds the ANSI code page of the machine that wrote it, which
  // its system locale chose; the reading user's locale is the best witness.
  std::string locale;
  for (const char* name : kLocaleVariables) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  const std::string language = locale.substr(0, locale.find_first_of("_.@"));
  const size_t underscore = locale.find('_');
  const std::string territory =
      underscore == std::string::npos ? "" : locale.substr(underscore + 1, 2);
  if (language == "zh") {
    return territory == "TW" || territory == "HK" || territory == "MO" ? "CP950" : "CP936";
  }
  struct Choice {
    const char* language;
    const char* codePage;
  };
  static constexpr Choice kChoices[] = {
      {"ja", "CP932"},  {"ko", "CP949"},  {"th", "CP874"},  {"ru", "CP1251"}, {"uk", "CP1251"},
      {"bg", "CP1251"}, {"be", "CP1251"}, {"mk", "CP1251"}, {"pl", "CP1250"}, {"cs", "CP1250"},
      {"sk", "CP1250"}, {"hu", "CP1250"}, {"ro", "CP1250"}, {"hr", "CP1250"}, {"sl", "CP1250"},
      {"el", "CP1253"}, {"tr", "CP1254"}, {"he", "CP1255"}, {"ar", "CP1256"}, {"fa", "CP1256"},
      {"et", "CP1257"}, {"lv", "CP1257"}, {"lt", "CP1257"}, {"vi", "CP1258"},
  };
  for (const Choice& choice : kChoices) {
    if (language == choice.language) return choice.codePage;
  }
  return "CP1252";
}

TextDecoder::TextDecoder(bool codePageText) : codePageText_(codePageText) {
  if (!codePageText_) return;
  const std::string chosen = Jet3CodePage();
  const char* charset = chosen.c_str();
  codePage_ = iconv_open("UTF-8", charset);
  if (codePage_ == reinterpret_cast<iconv_t>(-1)) {
    throw Error(errc::DataAccess,
                std::string("Microsoft.Jet.OLEDB.4.0: the text code page '") + charset +
                    "' (MDB_JET3_CHARSET) is not known",
                "Microsoft.Jet.OLEDB.4.0");
  }
}

TextDecoder::~TextDecoder() {
  if (codePage_ != reinterpret_cast<iconv_t>(-1)) iconv_close(codePage_);
}

std::string TextDecoder::Decode(std::string_view stored) {
  if (codePageText_) return DecodeCodePage(stored);
  const std::u16string units = Utf16Units(stored);
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t code = units[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;  // half of a pair
    }
    text::AppendUtf8(out, code);
  }
  return out;
}

std::string TextDecoder::DecodeCodePage(std::string_view stored) {
  std::string out(stored.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(stored.data());
  size_t inLeft = stored.size();
  char* at = out.data();
  size_t outLeft = out.size();
  iconv(codePage_, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    if (iconv(codePage_, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: four bytes per byte is enough
    // A byte the code page does not define becomes a replacement character.
    ++in;
    --inLeft;
    if (outLeft < 3) break;
    *at++ = '\xEF';
    *at++ = '\xBF';
    *at++ = '\xBD';
    outLeft -= 3;
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace zelvik::ado::mdb
