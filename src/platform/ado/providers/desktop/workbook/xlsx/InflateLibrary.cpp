#include "platform/ado/providers/desktop/workbook/xlsx/InflateLibrary.h"

#include "platform/library/OnDemandLibrary.h"

namespace zelvik::ado::excel::xlsx {
namespace {

InflateLibrary Load() {
  static const library::OnDemandLibrary library(
      ZELVIK_ISAL_LIBRARY, library::OnDemandLibrary::Binding::OwnFirst,
      "the library that inflates .xlsx parts", "Workbook");
  InflateLibrary isal{};
  library.Bind(isal.init, "isal_inflate_init");
  library.Bind(isal.inflate, "isal_inflate");
  return isal;
}

}  // namespace

const InflateLibrary& Isal() {
  static const InflateLibrary isal = Load();
  return isal;
}

}  // namespace zelvik::ado::excel::xlsx
