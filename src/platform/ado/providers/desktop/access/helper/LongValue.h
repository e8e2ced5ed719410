#pragma once

#include <cstddef>
#include <string>

#include "platform/ado/providers/desktop/access/helper/TablePages.h"

namespace zelvik::ado::mdb {

// The bytes of a memo or OLE value whose 12-byte field header starts at
// `header`: kept in the row, on one long-value page or on a chain of them,
// read from `pages`. Fails with PageDamage when the chain is broken, runs
// in a circle or leads to a page that is not a long-value page, and when
// the value claims more bytes than the file holds.
std::string ReadLongValue(PageSource& pages, const PageFormat& format, const unsigned char* header,
                          size_t fieldSize);

}  // namespace zelvik::ado::mdb
