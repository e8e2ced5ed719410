#pragma once

#include "tools/zelvik/run/YamlTree.h"

namespace zelvik::tool {

// The function of the module that reads YAML, loaded with the first call;
// fails with a std::runtime_error saying why it cannot be.
ParseYamlFunction LoadYamlParser();

}  // namespace zelvik::tool
