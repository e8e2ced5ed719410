#include "platform/gui/fltk/Fonts.h"

#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <memory>
#include <string_view>

namespace zelvik::gui::fltk {
namespace {

constexpr double kDefaultPoints = 8.25;
const auto* const kChinese = reinterpret_cast<const FcChar8*>("zh-cn");

// The maker's layouts name Windows fonts; these are the kinds they stand for.
struct Alias {
  std::string_view stored;
  const char* kind;
};
constexpr std::array<Alias, 8> kAliases = {{
    {"宋体", "serif"},
    {"新宋体", "serif"},
    {"SimSun", "serif"},
    {"NSimSun", "serif"},
    {"MS Sans Serif", "sans-serif"},
    {"Microsoft Sans Serif", "sans-serif"},
    {"Tahoma", "sans-serif"},
    {"Arial", "sans-serif"},
}};

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family fontconfig matches for `family` among fonts for Chinese, and
// whether the match really covers Chinese.
std::pair<std::string, bool> Match(const std::string& family) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern.get(), FC_LANG, kChinese);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return {"", false};
  FcChar8* matched = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch) return {"", false};
  FcLangSet* covered = nullptr;
  bool coversChinese = FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) == FcResultMatch &&
                       FcLangSetHasLang(covered, kChinese) != FcLangDifferentLang;
  return {reinterpret_cast<const char*>(matched), coversChinese};
}

}  // namespace

std::string Fonts::FamilyFor(const std::string& storedName) {
  std::string family = storedName.empty() ? "sans-serif" : storedName;
  for (const Alias& alias : kAliases) {
    if (alias.stored == storedName) family = alias.kind;
  }
  auto [matched, coversChinese] = Match(family);
  // An installed font of the stored name that lacks Chinese would draw
  // empty boxes for the captions that need it.
  if (!coversChinese) matched = Match("sans-serif").first;
  return matched;
}

Fl_Font Fonts::Face(const std::optional<Font>& stored) {
  const std::string name = stored ? stored->name : "";
  auto found = faces_.find(name);
  if (found != faces_.end()) return found->second.face;
  // A leading blank keeps FLTK from reading the family's first letter as
  // bold or italic. FLTK keeps the pointer: the map's node holds the text.
  Registered& made = faces_[name];
  made.family = " " + FamilyFor(name);
  made.face = next_++;
  Fl::set_font(made.face, made.family.c_str());
  return made.face;
}

int Fonts::Size(const std::optional<Font>& stored) const {
  const double points = stored ? stored->points : kDefaultPoints;
  return static_cast<int>(std::lround(points * dpi_ / 72.0));
}

}  // namespace zelvik::gui::fltk
