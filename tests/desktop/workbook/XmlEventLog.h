#pragma once

#include <string>
#include <string_view>

#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"

namespace zelvik::ado::excel::test {

// Every event a handler gets, as text: elements with their attributes in
// order, and runs of text joined as a handler joins them. Two readers that
// give the same log give a handler the same.
class XmlEventLog : public xlsx::XmlHandler {
 public:
  void StartElement(std::string_view name, const xlsx::XmlAttributes& attributes) override {
    Flush();
    log_.append("<").append(name);
    for (const xlsx::XmlAttribute& attribute : attributes.All()) {
      log_.append(" ").append(attribute.localName).append("=[").append(attribute.value).append("]");
    }
    log_ += ">\n";
  }
  void EndElement(std::string_view name) override {
    Flush();
    log_.append("</").append(name).append(">\n");
  }
  void Text(std::string_view text) override { text_ += text; }

  std::string Log() {
    Flush();
    return log_;
  }

 private:
  void Flush() {
    if (!text_.empty()) log_.append("text[").append(text_).append("]\n");
    text_.clear();
  }

  std::string log_, text_;
};

}  // namespace zelvik::ado::excel::test
