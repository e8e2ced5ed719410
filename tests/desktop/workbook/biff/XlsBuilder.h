#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zelvik::ado::excel::test {

// Little-endian record bodies, written field by field.
class Bytes {
 public:
  Bytes& U8(uint8_t value);
  Bytes& U16(uint16_t value);
  Bytes& U32(uint32_t value);
  Bytes& F64(double value);
  Bytes& Raw(const std::string& bytes);
  Bytes& Utf16(const std::u16string& text);
  // A BIFF8 string: 16-bit length, option byte, Latin-1 characters.
  Bytes& String8(const std::string& latin1);
  const std::vector<uint8_t>& Data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// Builds a BIFF8 (or BIFF5) workbook stream record by record: the globals,
// then each sheet's substream; BOUNDSHEET offsets are filled in by Stream().
class XlsBuilder {
 public:
  explicit XlsBuilder(uint16_t version = 0x0600) : version_(version) {}

  XlsBuilder& Global(uint16_t id, const Bytes& body);
  // type: 0 worksheet, 1 macro, 2 chart, 6 VB module; state: 0 visible, 1 hidden.
  int AddSheet(const std::string& name, uint8_t type = 0, uint8_t state = 0);
  XlsBuilder& Cell(int sheet, uint16_t id, const Bytes& body);
  XlsBuilder& Number(int sheet, uint16_t row, uint16_t column, double value, uint16_t xf = 0);

  std::vector<uint8_t> Stream() const;

 private:
  struct Sheet {
    std::string name;
    uint8_t type, state;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> records;
  };
  uint16_t version_;
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> globals_;
  std::vector<Sheet> sheets_;
};

// Writes an OLE2 compound file holding the given streams.
void WriteCompoundFile(const std::filesystem::path& path,
                       const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams);

}  // namespace zelvik::ado::excel::test
