#include "entry/ClassTable.h"

#include <array>

#include "validator/ValidateDataSource.h"
#include "zelvik/Error.h"

namespace zelvik::entry {
namespace {

Ref<Object> CreateZelvikDll() {
  throw Error(errc::NotImplemented, "the class ZelvikDll is not available in this build", "Zelvik");
}

const std::vector<com::MemberDescription>& NoMembers() {
  static const std::vector<com::MemberDescription> none;
  return none;
}

}  // namespace

std::span<const com::ClassEntry> Classes() {
  static const std::array<com::ClassEntry, 2> classes = {{
      {"ZelvikDll", "Zelvik.ZelvikDll", kZelvikDllClsid, &CreateZelvikDll, &NoMembers},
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
