#include "platform/xml/ErrorCapture.h"

#include <libxml/globals.h>

#include <cstdarg>
#include <cstdio>

namespace zelvik::xml {

namespace {

std::string TrimTrailingSpace(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

ErrorCapture::ErrorCapture()
    : previousStructured_(xmlStructuredError),
      previousStructuredContext_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError),
      previousGenericContext_(xmlGenericErrorContext) {
  xmlSetStructuredErrorFunc(this, &ErrorCapture::OnStructuredError);
  xmlSetGenericErrorFunc(this, &ErrorCapture::OnGenericError);
}

ErrorCapture::~ErrorCapture() {
  xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
  xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
}

void ErrorCapture::OnStructuredError(void* self, xmlErrorPtr error) {
  auto* capture = static_cast<ErrorCapture*>(self);
  if (error == nullptr || error->level < XML_ERR_ERROR || !capture->firstError_.empty()) return;
  std::string reason = TrimTrailingSpace(error->message != nullptr ? error->message : "");
  if (error->line > 0) {
    reason += " (line " + std::to_string(error->line);
    if (error->int2 > 0) reason += ", column " + std::to_string(error->int2);
    reason += ")";
  }
  capture->firstError_ = std::move(reason);
}

// A few code paths of libxml2 still report through the generic channel.
void ErrorCapture::OnGenericError(void* self, const char* format, ...) {
  auto* capture = static_cast<ErrorCapture*>(self);
  if (!capture->firstError_.empty()) return;
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  capture->firstError_ = TrimTrailingSpace(text);
}

}  // namespace zelvik::xml
