#include "tools/zelvik/SourceOptions.h"

#include <iostream>

#include "tools/zelvik/Credentials.h"
#include "tools/zelvik/Output.h"

namespace zelvik::tool {

SourceOptions ReadSourceOptions(const Options& options, const std::vector<std::string>& formats,
                                const std::string& command) {
  SourceOptions given;
  given.source = ConnectionOption(options, "source", "ZELVIK_SOURCE", std::cerr, command);
  given.type = SourceTypeOption(options.Required("type"));
  given.format = options.OneOf("format", formats);
  if (options.Has("quiet") && options.Has("verbose")) {
    throw UsageError("--quiet and --verbose exclude each other");
  }
  ApplyDirectoryOptions(options);
  given.language = ApplyLanguageOption(options, std::cerr, command);
  return given;
}

}  // namespace zelvik::tool
