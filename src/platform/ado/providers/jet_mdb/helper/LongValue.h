#pragma once

#include <glib.h>
// glib first: mdbtools.h includes it inside extern "C".
#include <mdbtools.h>

#include <cstddef>
#include <string>

namespace zelvik::ado::mdb {

// The bytes of a memo or OLE value whose 12-byte field header starts at
// `header` in the current page: kept in the row, on one long-value page or
// on a chain of them. Fails with a zelvik::Error when the chain is broken.
std::string ReadLongValue(MdbHandle* mdb, const unsigned char* header, size_t fieldSize);

}  // namespace zelvik::ado::mdb
