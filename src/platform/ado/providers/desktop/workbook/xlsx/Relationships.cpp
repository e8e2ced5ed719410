#include "platform/ado/providers/desktop/workbook/xlsx/Relationships.h"

#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"

namespace zelvik::ado::excel::xlsx {
namespace {

std::string_view Folder(std::string_view part) {
  const size_t slash = part.find_last_of('/');
  return slash == std::string_view::npos ? std::string_view{} : part.substr(0, slash + 1);
}

class RelationshipsHandler : public XmlHandler {
 public:
  RelationshipsHandler(std::string_view sourcePart, std::vector<Relationship>& out)
      : sourcePart_(sourcePart), out_(out) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    if (name != "Relationship") return;
    Relationship relationship;
    relationship.id = attributes.Find("Id").value_or("");
    relationship.type = attributes.Find("Type").value_or("");
    relationship.external = attributes.Find("TargetMode").value_or("") == "External";
    const std::string_view target = attributes.Find("Target").value_or("");
    relationship.target =
        relationship.external ? std::string(target) : ResolveTarget(sourcePart_, target);
    out_.push_back(std::move(relationship));
  }

 private:
  std::string_view sourcePart_;
  std::vector<Relationship>& out_;
};

}  // namespace

std::string RelationshipsPart(std::string_view sourcePart) {
  const std::string_view folder = Folder(sourcePart);
  return std::string(folder) + "_rels/" + std::string(sourcePart.substr(folder.size())) + ".rels";
}

std::vector<Relationship> ReadRelationships(const ZipPackage& package, std::string_view sourcePart,
                                            const WorkbookLimits& limits) {
  std::vector<Relationship> relationships;
  const std::string part = RelationshipsPart(sourcePart);
  if (!package.Has(part)) return relationships;
  RelationshipsHandler handler(sourcePart, relationships);
  ParseXmlPart(package, part, handler, limits.describingPartBytes);
  return relationships;
}

bool IsOfType(const Relationship& relationship, std::string_view kind) {
  const std::string_view type = relationship.type;
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::string path;
  if (target.starts_with('/')) {
    target.remove_prefix(1);
  } else {
    path = Folder(sourcePart);
  }
  path += target;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Fold "." and ".." segments.
  std::vector<std::string_view> segments;
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string resolved;
  for (std::string_view segment : segments) {
    if (!resolved.empty()) resolved += '/';
    resolved += segment;
  }
  return resolved;
}

}  // namespace zelvik::ado::excel::xlsx
