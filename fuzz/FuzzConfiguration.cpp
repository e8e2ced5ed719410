#include "Harnesses.h"
#include "ScratchFile.h"
#include "platform/xml/Document.h"
#include "zelvik/Error.h"

namespace zelvik::fuzz {

// What the checks read of each fact and its fields.
void FuzzConfiguration(Input input) {
  const std::string& path =
      ScratchFile("ETLConfig.xml", {reinterpret_cast<const char*>(input.data()), input.size()});
  auto config = MakeRef<xml::Document>();
  if (!config->Load(path)) return;
  try {
    for (const xml::Node& fact : config->DocumentElement().SelectNodes("//fact")) {
      for (const xml::Node& attribute : fact.Attributes()) (void)attribute.Text();
      for (const xml::Node& field : fact.ChildNodes()) {
        if (field.Type() != xml::NodeType::Element) continue;
        for (const xml::Node& attribute : field.Attributes()) (void)attribute.Text();
      }
    }
  } catch (const Error&) {
  }
}

}  // namespace zelvik::fuzz
