#include "tools/zelvik/ProgressLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace zelvik::tool {
namespace {

constexpr const char* kClearLine = "\r\033[K";

// Terminal columns a character takes: two for the wide scripts of East
// Asia, one for the rest.
size_t ColumnsOf(uint32_t code) {
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                    (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x20000;
  return wide ? 2 : 1;
}

}  // namespace

std::string CutToColumns(const std::string& text, size_t columns) {
  size_t used = 0;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) length = text.size() - i;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (text[i + k] & 0x3F);
    // Control characters would move the cursor off the line.
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return text.substr(0, i);
    used += ColumnsOf(code);
    if (used > columns) return text.substr(0, i);
    i += length;
  }
  return text;
}

size_t TerminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col - 1;
  return 79;
}

std::string ProgressText(const Progress& step, const Progress& item, size_t columns) {
  const bool read = step.total > 0 || step.done > 0;
  std::string line;
  if (step.count > 0 || (read && item.count > 0)) {
    const Progress& checked = step.count > 0 ? step : item;
    line = "checking " + checked.item + " (" + std::to_string(checked.index) + " of " +
           std::to_string(checked.count) + ")";
  } else if (read) {
    line = "reading " + step.item;
  } else {
    line = step.text;
  }
  if (step.total > 0) {
    line += ", read " + std::to_string(step.done * 100 / step.total) + "%";
  } else if (step.done > 0) {
    line += ", read " + std::to_string(step.done);
  }
  return CutToColumns(line, columns);
}

ProgressLine::ProgressLine(bool quiet) : active_(!quiet && isatty(STDERR_FILENO) == 1) {
  if (!active_) return;
  CallSettings settings;
  settings.progress = [this](const Progress& step) { Draw(step); };
  listening_.emplace(std::move(settings));
}

ProgressLine::~ProgressLine() {
  if (!active_) return;
  listening_.reset();
  Clear();
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fputs(kClearLine, stderr);
  std::fflush(stderr);
  shown_ = false;
}

void ProgressLine::Draw(const Progress& step) {
  if (step.count > 0) item_ = step;
  const std::string text = ProgressText(step, item_, TerminalColumns());
  if (text.empty()) return;
  std::fprintf(stderr, "%s%s", kClearLine, text.c_str());
  std::fflush(stderr);
  shown_ = true;
}

}  // namespace zelvik::tool
