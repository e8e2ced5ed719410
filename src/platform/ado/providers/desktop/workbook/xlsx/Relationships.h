#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

struct Relationship {
  std::string id;
  std::string type;    // the type URI
  std::string target;  // the part it points to, resolved to a package path
  bool external = false;
};

// The relationships of `sourcePart` ("" for the package itself), from its
// .rels part; empty when that part does not exist.
std::vector<Relationship> ReadRelationships(const ZipPackage& package, std::string_view sourcePart,
                                            const WorkbookLimits& limits);

// The name of the .rels part that holds `sourcePart`'s relationships.
std::string RelationshipsPart(std::string_view sourcePart);

// True when the type URI ends in "/<kind>" (the namespaces differ between
// the transitional and the strict forms).
bool IsOfType(const Relationship& relationship, std::string_view kind);

// Resolves a target relative to the folder of `sourcePart`.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target);

}  // namespace zelvik::ado::excel::xlsx
