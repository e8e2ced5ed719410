#include "platform/ado/providers/desktop/access/helper/MdbPages.h"

#include <string>

namespace zelvik::ado::mdb {

std::string_view MdbPageSource::Page(uint32_t number) {
  if (number >= file_.pageCount ||
      mdb_read_alt_pg(file_.handle, number) != file_.handle->fmt->pg_size) {
    throw PageDamage("page " + std::to_string(number) + " cannot be read");
  }
  return {reinterpret_cast<const char*>(file_.handle->alt_pg_buf), file_.format.pageSize};
}

}  // namespace zelvik::ado::mdb
