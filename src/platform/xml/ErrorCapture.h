#pragma once

#include <libxml/xmlerror.h>

#include <string>

namespace zelvik::xml {

// For its lifetime, routes libxml2's reports on this thread to itself instead
// of standard error, and keeps the first error as the reason of a failure.
class ErrorCapture {
 public:
  ErrorCapture();
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  // Empty when libxml2 reported no error.
  const std::string& FirstError() const noexcept { return firstError_; }

 private:
  static void OnStructuredError(void* self, xmlErrorPtr error);
  static void OnGenericError(void* self, const char* format, ...);

  xmlStructuredErrorFunc previousStructured_;
  void* previousStructuredContext_;
  xmlGenericErrorFunc previousGeneric_;
  void* previousGenericContext_;
  std::string firstError_;
};

}  // namespace zelvik::xml
