#pragma once

namespace zelvik::validator::keys {

// Message keys of the texts the validator composes its records from.
inline constexpr const char* SourceTypeUnknown = "Morv.Plav.Drenk.Zelvik.00001";
inline constexpr const char* SourceDescriptionUnreadable = "Morv.Plav.Drenk.Zelvik.00002";
inline constexpr const char* ConfigNotLoaded = "Morv.Plav.Drenk.Zelvik.00003";
inline constexpr const char* ConfigWithoutFacts = "Morv.Plav.Drenk.Zelvik.00004";
inline constexpr const char* ConfigReadFailed = "Morv.Plav.Drenk.Zelvik.00005";
inline constexpr const char* ServerNotOpenedBefore = "Morv.Plav.Drenk.Zelvik.00006";
inline constexpr const char* ServerNotOpenedBetween = "Morv.Plav.Drenk.Zelvik.00007";
inline constexpr const char* FileNotOpenedBefore = "Morv.Plav.Drenk.Zelvik.00008";
inline constexpr const char* FileNotOpenedAfter = "Morv.Plav.Drenk.Zelvik.00009";
inline constexpr const char* TableMissingBefore = "Morv.Plav.Drenk.Zelvik.00010";
inline constexpr const char* TableMissingAfter = "Morv.Plav.Drenk.Zelvik.00011";
inline constexpr const char* TableChecksFailed = "Morv.Plav.Drenk.Zelvik.00012";
inline constexpr const char* TableChecksFailedFile = "Morv.Plav.Drenk.Zelvik.00013";
inline constexpr const char* ColumnOfTable = "Morv.Plav.Drenk.Zelvik.00015";
inline constexpr const char* ColumnTypeMismatch = "Morv.Plav.Drenk.Zelvik.00016";
inline constexpr const char* DecColumnMismatch = "Morv.Plav.Drenk.Zelvik.00019";
inline constexpr const char* IntOrDateColumnMismatch = "Morv.Plav.Drenk.Zelvik.00022";
inline constexpr const char* TypeClassUnknown = "Morv.Plav.Drenk.Zelvik.00023";
inline constexpr const char* ColumnMissing = "Morv.Plav.Drenk.Zelvik.00025";
inline constexpr const char* CheckingSheet = "Morv.Plav.Drenk.Zelvik.00036";
inline constexpr const char* ForbiddenNulls = "Morv.Plav.Drenk.Zelvik.00042";
inline constexpr const char* InTable = "Morv.Plav.Drenk.Sorvane.00099";

}  // namespace zelvik::validator::keys
