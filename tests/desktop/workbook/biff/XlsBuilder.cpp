#include "XlsBuilder.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gtest/gtest.h>

#include <cstring>

namespace zelvik::ado::excel::test {

Bytes& Bytes::U8(uint8_t value) {
  data_.push_back(value);
  return *this;
}
Bytes& Bytes::U16(uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
Bytes& Bytes::U32(uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
Bytes& Bytes::F64(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
}
Bytes& Bytes::Raw(const std::string& bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}
Bytes& Bytes::Utf16(const std::u16string& text) {
  for (char16_t unit : text) U16(unit);
  return *this;
}
Bytes& Bytes::String8(const std::string& latin1) {
  return U16(static_cast<uint16_t>(latin1.size())).U8(0).Raw(latin1);
}

XlsBuilder& XlsBuilder::Global(uint16_t id, const Bytes& body) {
  globals_.emplace_back(id, body.Data());
  return *this;
}

int XlsBuilder::AddSheet(const std::string& name, uint8_t type, uint8_t state) {
  sheets_.push_back({name, type, state, {}});
  return static_cast<int>(sheets_.size()) - 1;
}

XlsBuilder& XlsBuilder::Cell(int sheet, uint16_t id, const Bytes& body) {
  sheets_[sheet].records.emplace_back(id, body.Data());
  return *this;
}

XlsBuilder& XlsBuilder::Number(int sheet, uint16_t row, uint16_t column, double value,
                               uint16_t xf) {
  return Cell(sheet, 0x0203, Bytes().U16(row).U16(column).U16(xf).F64(value));
}

namespace {

void Put(std::vector<uint8_t>& out, uint16_t id, const std::vector<uint8_t>& body) {
  Bytes header;
  header.U16(id).U16(static_cast<uint16_t>(body.size()));
  out.insert(out.end(), header.Data().begin(), header.Data().end());
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

std::vector<uint8_t> XlsBuilder::Stream() const {
  bool biff8 = version_ == 0x0600;
  auto bof = [&](uint16_t kind) {
    Bytes body;
    body.U16(version_).U16(kind);
    if (biff8) {
      body.U16(0).U16(0).U32(0).U32(0);
    } else {
      body.U16(0).U16(0);
    }
    return body.Data();
  };
  auto boundSheet = [&](const Sheet& sheet, uint32_t offset) {
    Bytes body;
    body.U32(offset).U8(sheet.state).U8(sheet.type).U8(static_cast<uint8_t>(sheet.name.size()));
    if (biff8) body.U8(0);
    body.Raw(sheet.name);
    return body.Data();
  };

  size_t globalsSize = 4 + bof(0x0005).size() + 4;
  for (const auto& [id, body] : globals_) globalsSize += 4 + body.size();
  for (const Sheet& sheet : sheets_) globalsSize += 4 + boundSheet(sheet, 0).size();

  std::vector<uint8_t> sheetsPart;
  std::vector<uint32_t> offsets;
  for (const Sheet& sheet : sheets_) {
    offsets.push_back(static_cast<uint32_t>(globalsSize + sheetsPart.size()));
    Put(sheetsPart, 0x0809, bof(sheet.type == 2 ? 0x0020 : 0x0010));
    for (const auto& [id, body] : sheet.records) Put(sheetsPart, id, body);
    Put(sheetsPart, 0x000A, {});
  }

  std::vector<uint8_t> out;
  Put(out, 0x0809, bof(0x0005));
  for (const auto& [id, body] : globals_) Put(out, id, body);
  for (size_t i = 0; i < sheets_.size(); ++i) Put(out, 0x0085, boundSheet(sheets_[i], offsets[i]));
  Put(out, 0x000A, {});
  out.insert(out.end(), sheetsPart.begin(), sheetsPart.end());
  return out;
}

void WriteCompoundFile(const std::filesystem::path& path,
                       const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams) {
  GError* error = nullptr;
  GsfOutput* file = gsf_output_stdio_new(path.c_str(), &error);
  ASSERT_NE(file, nullptr) << (error ? error->message : "");
  GsfOutfile* root = gsf_outfile_msole_new(file);
  for (const auto& [name, bytes] : streams) {
    GsfOutput* child = gsf_outfile_new_child(root, name.c_str(), FALSE);
    gsf_output_write(child, bytes.size(), bytes.data());
    gsf_output_close(child);
    g_object_unref(child);
  }
  gsf_output_close(GSF_OUTPUT(root));  // closes the file too
  g_object_unref(root);
  g_object_unref(file);
}

}  // namespace zelvik::ado::excel::test
