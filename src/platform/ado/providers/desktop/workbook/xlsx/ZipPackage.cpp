#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

#include <algorithm>
#include <memory>

#include "platform/ado/providers/desktop/workbook/xlsx/ZipLibrary.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::xlsx {
namespace {

std::string Normalised(std::string_view name) {
  std::string normal;
  normal.reserve(name.size());
  for (char c : name) {
    normal += c == '\\' ? '/' : text::LowerByte(c);
  }
  if (!normal.empty() && normal.front() == '/') normal.erase(0, 1);
  return normal;
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Error(errc::DataAccess, "cannot read the workbook '" + path + "': " + why, "Workbook");
}

}  // namespace

ZipPackage::ZipPackage(const std::string& path) : path_(path) {
  int code = 0;
  zip_ = Zip().open(path.c_str(), ZIP_RDONLY, &code);
  if (zip_ == nullptr) {
    zip_error_t error;
    Zip().errorInitWithCode(&error, code);
    std::string why = Zip().errorStrerror(&error);
    Zip().errorFini(&error);
    Fail(path, "it is no readable ZIP package (" + why + ")");
  }
  const zip_int64_t count = Zip().getNumEntries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = Zip().getName(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (name != nullptr) entries_.emplace(Normalised(name), static_cast<zip_uint64_t>(i));
  }
}

ZipPackage::~ZipPackage() { Zip().discard(zip_); }

std::optional<zip_uint64_t> ZipPackage::Find(std::string_view partName) const {
  auto found = entries_.find(Normalised(partName));
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

bool ZipPackage::Has(std::string_view partName) const { return Find(partName).has_value(); }

uint64_t ZipPackage::MostBytes(std::string_view partName) const {
  // Deflate makes at most 258 bytes of every two bits it reads.
  constexpr uint64_t kMostInflation = 1032;
  const std::optional<zip_uint64_t> index = Find(partName);
  zip_stat_t stat;
  if (!index || Zip().statIndex(zip_, *index, 0, &stat) != 0) return 0;
  uint64_t most = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : UINT64_MAX;
  if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0 && (stat.valid & ZIP_STAT_COMP_METHOD) != 0) {
    const uint64_t compressed = std::min<uint64_t>(stat.comp_size, UINT64_MAX / kMostInflation - 1);
    most = std::min(
        most, stat.comp_method == ZIP_CM_STORE ? compressed : (compressed + 1) * kMostInflation);
  }
  return most;
}

std::unique_ptr<PartReader> ZipPackage::Open(std::string_view partName, bool ahead) const {
  const std::optional<zip_uint64_t> index = Find(partName);
  if (!index) Fail(path_, "the part '" + std::string(partName) + "' is missing");
  return std::make_unique<PartReader>(
      zip_, *index,
      "cannot read the workbook '" + path_ + "': the part '" + std::string(partName) + "'", ahead);
}

void ZipPackage::Read(std::string_view partName,
                      const std::function<void(const char* data, size_t size)>& consume) const {
  const std::unique_ptr<PartReader> part = Open(partName, false);
  for (PartPiece piece; !piece.last;) {
    piece = part->Next();
    if (!piece.bytes.empty()) consume(piece.bytes.data(), piece.bytes.size());
  }
}

}  // namespace zelvik::ado::excel::xlsx
