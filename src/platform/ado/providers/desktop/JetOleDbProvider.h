#pragma once

#include <memory>
#include <string>

#include "platform/ado/Provider.h"

namespace zelvik::ado {

// Provider "Microsoft.Jet.OLEDB.4.0": a workbook when Extended Properties
// names Excel 8.0, otherwise a desktop database file, each chosen by the
// file's content rather than its name.
std::unique_ptr<Provider> MakeJetOleDbProvider();

// Whether the file begins as an Access file does, with its engine's name.
bool HasJetHeader(const std::string& path);

}  // namespace zelvik::ado
