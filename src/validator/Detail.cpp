#include "validator/Detail.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/ado/ColumnInfo.h"
#include "platform/text/Unicode.h"

namespace zelvik::validator {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

std::string NameList(const std::vector<std::string>& names, bool quoted) {
  constexpr size_t most = 20;
  if (names.empty()) return "none";
  std::string list;
  for (size_t i = 0; i < names.size() && i < most; ++i) {
    list += (i > 0 ? ", " : "") + (quoted ? Quoted(names[i]) : names[i]);
  }
  if (names.size() > most) list += " and " + std::to_string(names.size() - most) + " more";
  return list;
}

namespace {

std::u16string Folded(const std::string& name) {
  return text::Utf16FromUtf8(text::UnicodeLower(name));
}

// Levenshtein distance, or `limit` + 1 as soon as it must exceed `limit`.
// Only the band of cells within `limit` of the diagonal can stay within the
// limit, so only those are computed.
size_t BoundedEditDistance(std::u16string_view a, std::u16string_view b, size_t limit) {
  if (a.size() > b.size()) std::swap(a, b);
  const size_t over = limit + 1;
  if (b.size() - a.size() > limit) return over;
  std::vector<size_t> row(b.size() + 1, over);
  for (size_t j = 0; j <= b.size() && j <= limit; ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    const size_t first = i > limit ? i - limit : 1;
    const size_t last = std::min(b.size(), i + limit);
    size_t diagonal = row[first - 1];
    row[first - 1] = std::min(i, over);  // the first column, or outside the band
    size_t least = row[first - 1];
    for (size_t j = first; j <= last; ++j) {
      const size_t above = row[j];
      row[j] =
          std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1), over});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > limit) return over;
  }
  return row[b.size()];
}

}  // namespace

NearNames::NearNames(std::vector<std::string> names) : names_(std::move(names)) {
  folded_.reserve(names_.size());
  for (const std::string& name : names_) folded_.push_back(Folded(name));
}

std::string NearNames::To(const std::string& wanted) const {
  constexpr size_t most = 3;
  const std::u16string target = Folded(wanted);
  // No object name of a source comes near this length; longer names (a
  // hostile source's, or a configuration's) are not compared, so that the
  // search stays cheap whatever they hold.
  constexpr size_t longest = 256;
  if (target.size() > longest) return "";
  // A third of the letters may differ, so that short names find only
  // their near twins.
  const size_t allowed = std::max<size_t>(1, target.size() / 3);
  std::vector<std::pair<size_t, size_t>> near;  // distance, index
  for (size_t i = 0; i < folded_.size(); ++i) {
    const std::u16string& candidate = folded_[i];
    if (candidate.size() > longest || candidate == target) continue;
    const bool holds = std::min(target.size(), candidate.size()) >= 3 &&
                       (candidate.find(target) != std::u16string::npos ||
                        target.find(candidate) != std::u16string::npos);
    const size_t distance = BoundedEditDistance(target, candidate, allowed);
    if (distance <= allowed || holds) near.emplace_back(distance, i);
  }
  if (near.empty()) return "";
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text = "; the nearest: ";
  for (size_t i = 0; i < near.size() && i < most; ++i) {
    text += (i > 0 ? ", " : "") + Quoted(names_[near[i].second]);
  }
  return text;
}

std::string TypeDescription(int32_t code, const std::string& typeClass) {
  static const std::map<int32_t, const char*> kNames = {
      {ado::adEmpty, "adEmpty"},
      {ado::adSmallInt, "adSmallInt"},
      {ado::adInteger, "adInteger"},
      {ado::adSingle, "adSingle"},
      {ado::adDouble, "adDouble"},
      {ado::adCurrency, "adCurrency"},
      {ado::adDate, "adDate"},
      {ado::adBoolean, "adBoolean"},
      {ado::adDecimal, "adDecimal"},
      {ado::adUnsignedTinyInt, "adUnsignedTinyInt"},
      {ado::adBigInt, "adBigInt"},
      {ado::adGUID, "adGUID"},
      {ado::adBinary, "adBinary"},
      {ado::adChar, "adChar"},
      {ado::adWChar, "adWChar"},
      {ado::adNumeric, "adNumeric"},
      {ado::adDBDate, "adDBDate"},
      {ado::adDBTime, "adDBTime"},
      {ado::adDBTimeStamp, "adDBTimeStamp"},
      {ado::adVarChar, "adVarChar"},
      {ado::adLongVarChar, "adLongVarChar"},
      {ado::adVarWChar, "adVarWChar"},
      {ado::adLongVarWChar, "adLongVarWChar"},
      {ado::adVarBinary, "adVarBinary"},
      {ado::adLongVarBinary, "adLongVarBinary"},
  };
  auto found = kNames.find(code);
  std::string text = std::to_string(code) + " (";
  if (found != kNames.end()) text += std::string(found->second) + ", ";
  return text + "class " + (typeClass.empty() ? "none" : typeClass) + ")";
}

std::string ForbiddenValuesDetail(const std::string& count, bool alsoEmptyText) {
  return std::string("rows with a null") + (alsoEmptyText ? " or an empty text" : "") + ": " +
         count + ", where the configuration forbids them (isnull 0)";
}

std::vector<std::string> ValuesOf(ado::Recordset& rows, const std::string& field) {
  std::vector<std::string> values;
  for (rows.MoveFirst(); !rows.EOF_(); rows.MoveNext()) {
    values.push_back(rows.GetFields().Item(field).Value().ToText());
  }
  return values;
}

}  // namespace zelvik::validator
