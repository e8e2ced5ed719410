#pragma once

#include <map>
#include <string>

#include "maker/Catalogue.h"
#include "platform/com/Dispatch.h"

namespace zelvik::maker {

// Looks message keys up in the catalogue of the thread's language.
class ResourceText : public com::Dispatchable<ResourceText> {
 public:
  // Fails with errc::ItemNotFound for a key the catalogue lacks.
  std::string GetString(const std::string& key, const Variant& arguments);
  bool Contains(const std::string& key);
  static const com::MemberTable<ResourceText>& Members();

 private:
  const Catalogue& CatalogueOf(const std::string& language);
  std::map<std::string, Catalogue> catalogues_;  // by file
};

}  // namespace zelvik::maker
