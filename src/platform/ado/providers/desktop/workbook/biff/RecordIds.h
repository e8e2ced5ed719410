#pragma once

#include <cstdint>

namespace zelvik::ado::excel::biff::record {

inline constexpr uint16_t Formula = 0x0006;
inline constexpr uint16_t Eof = 0x000A;
inline constexpr uint16_t ExternSheet = 0x0017;
inline constexpr uint16_t Name = 0x0018;
inline constexpr uint16_t DateMode = 0x0022;
inline constexpr uint16_t FilePass = 0x002F;
inline constexpr uint16_t Continue = 0x003C;
inline constexpr uint16_t CodePage = 0x0042;
inline constexpr uint16_t WsBool = 0x0081;
inline constexpr uint16_t BoundSheet = 0x0085;
inline constexpr uint16_t MulRk = 0x00BD;
inline constexpr uint16_t MulBlank = 0x00BE;
inline constexpr uint16_t RString = 0x00D6;
inline constexpr uint16_t Xf = 0x00E0;
inline constexpr uint16_t Sst = 0x00FC;
inline constexpr uint16_t LabelSst = 0x00FD;
inline constexpr uint16_t SupBook = 0x01AE;
inline constexpr uint16_t Dimensions = 0x0200;
inline constexpr uint16_t Blank = 0x0201;
inline constexpr uint16_t Number = 0x0203;
inline constexpr uint16_t Label = 0x0204;
inline constexpr uint16_t BoolErr = 0x0205;
inline constexpr uint16_t String = 0x0207;
inline constexpr uint16_t Rk = 0x027E;
inline constexpr uint16_t Format = 0x041E;
// BOF of BIFF5 and later; BIFF2, 3 and 4 had 0x0009, 0x0209 and 0x0409.
inline constexpr uint16_t Bof = 0x0809;
inline constexpr uint16_t Biff2Bof = 0x0009;
inline constexpr uint16_t Biff3Bof = 0x0209;
inline constexpr uint16_t Biff4Bof = 0x0409;

}  // namespace zelvik::ado::excel::biff::record
