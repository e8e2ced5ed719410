#include "entry/ClassTable.h"

#include <array>

#include "entry/ZelvikDll.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::entry {

std::span<const com::ClassEntry> Classes() {
  static const std::array<com::ClassEntry, 2> classes = {{
      {"ZelvikDll", "Zelvik.ZelvikDll", kZelvikDllClsid, &com::CreateInstanceOf<ZelvikDll>,
       &ZelvikDll::Descriptions},
      {"ValidateDataSource", "Zelvik.ValidateDataSource", kValidateDataSourceClsid,
       &com::CreateInstanceOf<validator::ValidateDataSource>,
       &validator::ValidateDataSource::Descriptions},
  }};
  return classes;
}

const com::TypeLibraryEntry& TypeLibrary() {
  static const com::TypeLibraryEntry library{"Zelvik", kTypeLibraryId, "1.0"};
  return library;
}

}  // namespace zelvik::entry
