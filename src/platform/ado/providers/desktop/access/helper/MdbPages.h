#pragma once

#include <glib.h>
// glib first: mdbtools.h includes it inside extern "C".
#include <mdbtools.h>

#include <cstdint>
#include <string_view>

#include "platform/ado/providers/desktop/access/helper/TablePages.h"
#include "platform/ado/providers/desktop/access/helper/TextDecoder.h"

namespace zelvik::ado::mdb {

// What the tables of one file share: libmdb's handle, whose one page
// buffer every open scan reloads with its own page before it reads, and
// the text decoder.
struct MdbFileContext {
  MdbHandle* handle = nullptr;
  TextDecoder* text = nullptr;
  int characterWidth = 2;
  PageFormat format;
  uint32_t pageCount = 0;
};

// The file's pages as libmdb reads them into its spare page buffer.
class MdbPageSource : public PageSource {
 public:
  explicit MdbPageSource(const MdbFileContext& file) : file_(file) {}
  uint32_t PageCount() const override { return file_.pageCount; }
  std::string_view Page(uint32_t number) override;

 private:
  const MdbFileContext& file_;
};

}  // namespace zelvik::ado::mdb
