#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelvik::test {

// Creates an SQLite file (or opens an existing one) and runs the script in
// it; returns its path. Fails with std::runtime_error.
std::filesystem::path CreateSqliteFile(const std::filesystem::path& path,
                                       const std::string& script);

// The rows of a query straight from SQLite, each as its values joined by
// "|" (a null as "NULL").
std::vector<std::string> SqliteRows(const std::filesystem::path& path, const std::string& query);

}  // namespace zelvik::test
