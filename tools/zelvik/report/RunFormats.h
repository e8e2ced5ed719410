#pragma once

#include <ostream>
#include <string>

#include "tools/zelvik/report/RunDocument.h"

// The formats of a run document besides JSON.
namespace zelvik::tool {

// Per check its name, outcome and exit status, then its records as `check`
// prints them; the summary last.
void PrintRunText(std::ostream& out, const Json& document);
// One test suite per check, as `check --format junit` makes it.
void PrintRunJunit(std::ostream& out, const Json& document);
// One self-contained page: styles and script inline, nothing fetched.
void PrintRunHtml(std::ostream& out, const Json& document);

// Why a check ended in an error: its process's end (timed out, a signal) or
// the error the command reported; empty when it has none.
std::string CheckErrorText(const Json& check);

}  // namespace zelvik::tool
