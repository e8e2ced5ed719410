#pragma once

// The style sheet and script that the html report carries inline, so that
// the one file is the whole report.
namespace zelvik::tool {

extern const char* const kReportStyle;
extern const char* const kReportScript;

}  // namespace zelvik::tool
