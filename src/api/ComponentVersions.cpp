#include <libxml/parser.h>

#include <cstdlib>

#include "platform/ado/Provider.h"
#include "zelvik/Version.h"

namespace zelvik {
namespace {

// libxml2 reports "21014" for 2.10.14.
std::string LibXml2Version() {
  const long number = std::atol(xmlParserVersion);
  return std::to_string(number / 10000) + "." + std::to_string(number / 100 % 100) + "." +
         std::to_string(number % 100);
}

}  // namespace

std::string Version() { return ZELVIK_VERSION; }

std::string SoName() { return ZELVIK_SONAME; }

// The XML layer's library, then the providers' from their list.
std::vector<ComponentVersion> ComponentVersions() {
  std::vector<ComponentVersion> components = {{"libxml2", LibXml2Version()}};
  for (ComponentVersion& component : ado::ProviderComponentVersions()) {
    components.push_back(std::move(component));
  }
  return components;
}

}  // namespace zelvik
