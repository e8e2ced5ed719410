#include "maker/ResourceText.h"

#include "maker/MakerClasses.h"
#include "maker/ResourceService.h"
#include "runtime/InstalledTree.h"
#include "zelvik/Error.h"

namespace zelvik::maker {

// By file, not by language: a call's settings may name another directory.
const Catalogue& ResourceText::CatalogueOf(const std::string& language) {
  const std::string file = (CatalogueDirectory() / (language + ".txt")).string();
  auto found = catalogues_.find(file);
  if (found == catalogues_.end()) found = catalogues_.emplace(file, Catalogue::Load(file)).first;
  return found->second;
}

std::string ResourceText::GetString(const std::string& key, const Variant& arguments) {
  auto text = CatalogueOf(CurrentLanguage()).Find(key);
  if (!text) {
    throw Error(errc::ItemNotFound, "no text for \"" + key + "\" in language " + CurrentLanguage(),
                "ResourceText");
  }
  if (arguments.Kind() != VariantKind::Array) return *text;
  return FillArguments(*text, arguments.AsArray());
}

bool ResourceText::Contains(const std::string& key) {
  return CatalogueOf(CurrentLanguage()).Find(key).has_value();
}

const com::MemberTable<ResourceText>& ResourceText::Members() {
  static const com::MemberTable<ResourceText> table{
      "ResourceText",
      {
          {resource_text::Language, "Language", InvokeKind::PropertyGet, 0,
           [](ResourceText&, std::span<Variant>) -> Variant { return CurrentLanguage(); }},
          {resource_text::Contains, "Contains", InvokeKind::Method, 1,
           [](ResourceText& self, std::span<Variant> args) -> Variant {
             return Variant::Boolean(self.Contains(args[0].ToText()));
           }},
          {resource_text::GetString, "GetString", InvokeKind::Method, 2,
           [](ResourceText& self, std::span<Variant> args) -> Variant {
             return self.GetString(args[0].ToText(), args[1]);
           }},
      }};
  return table;
}

}  // namespace zelvik::maker
