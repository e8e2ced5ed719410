#include "entry/ClassTable.h"

#include <array>

#include "entry/ZelvikDll.h"
#include "validator/ValidateDataSource.h"
#include "windows/WindowProgress.h"

namespace zelvik::entry {
namespace {

// A host's validator may show the progress window, as the check run's does.
Ref<Object> CreateValidator() {
  auto validator = MakeRef<validator::ValidateDataSource>();
  validator->SetProgressSink(windows::WindowAndListener());
  return validator;
}

}  // namespace

std::span<const com::ClassEntry> Classes() {
  static const std::array<com::ClassEntry, 2> classes = {{
      {"ZelvikDll", "Zelvik.ZelvikDll", kZelvikDllClsid, &com::CreateInstanceOf<ZelvikDll>,
       &ZelvikDll::Descriptions},
      {"ValidateDataSource", "Zelvik.ValidateDataSource", kValidateDataSourceClsid,
       &CreateValidator, &validator::ValidateDataSource::Descriptions},
  }};
  return classes;
}

const com::TypeLibraryEntry& TypeLibrary() {
  static const com::TypeLibraryEntry library{"Zelvik", kTypeLibraryId, "1.0"};
  return library;
}

}  // namespace zelvik::entry
