#include "Harnesses.h"
#include "ProbeSource.h"
#include "ScratchFile.h"

namespace zelvik::fuzz {

void FuzzWorkbookFile(Input input) {
  const std::string& path =
      ScratchFile("book", {reinterpret_cast<const char*>(input.data()), input.size()});
  ProbeSource("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
              ";Extended Properties=Excel 8.0;");
}

}  // namespace zelvik::fuzz
