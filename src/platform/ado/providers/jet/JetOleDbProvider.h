#pragma once

#include <memory>

#include "platform/ado/Provider.h"

namespace zelvik::ado {

// Provider "Microsoft.Jet.OLEDB.4.0": a workbook when Extended Properties
// names Excel 8.0, otherwise a desktop database file, each chosen by the
// file's content rather than its name.
std::unique_ptr<Provider> MakeJetOleDbProvider();

}  // namespace zelvik::ado
