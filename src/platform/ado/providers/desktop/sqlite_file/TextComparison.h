#pragma once

#include <string>

namespace zelvik::ado::sqlite {

// Makes every text literal and every "?" parameter of an SQLite statement
// compare without regard to letter case (COLLATE NOCASE after each), so that
// `[name] = 'ALICE'` finds 'Alice' in a file's own columns as Jet would.
// Quoted names and comments pass unchanged.
std::string CompareTextIgnoringCase(const std::string& sql);

// The statement with every text literal made empty: statements that differ
// only in their texts compile to the same program but for those constants.
std::string WithEmptyTexts(const std::string& sql);

}  // namespace zelvik::ado::sqlite
