#include "Describe.h"

#include "Bridge.h"
#include "Masking.h"
#include "SourceType.h"

namespace zelvik::python {

Description Describe(const std::string& source, int type, const std::vector<std::string>& tables,
                     bool allowNulls, const std::string& encoding,
                     const std::optional<std::string>& update, bool keepMissing,
                     py::object progress) {
  Secrets secrets;
  secrets.AddSourceDescription(source, type);
  DescribeOptions options;
  options.source = source;
  options.type = SourceTypeOf(type, secrets);
  options.tables = tables;
  options.allowNulls = allowNulls;
  options.encoding = encoding;
  options.update = update;
  options.keepMissing = keepMissing;
  Bridge bridge(std::move(progress), secrets);
  const CallSettings settings = bridge.Settings();
  std::string configuration;
  DescribeReport report;
  // Describing has no settings of its own: the call's go over the thread's.
  bridge.Run([&] {
    const ThreadSettings layer(settings);
    configuration = DescribeSource(options, &report);
  });
  return {py::bytes(configuration), std::move(report)};
}

}  // namespace zelvik::python
