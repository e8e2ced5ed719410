#pragma once

#include <cstdint>
#include <string>

namespace zelvik::ado::mdb {

// Checks the first page of a database file before libmdb sees it. Fails
// with a zelvik::Error whose description says what is wrong: the file is
// missing, unreadable, empty, no Access database, of an unknown format,
// cut short, encrypted or protected by a database password. libmdb would
// read a password-protected file without the password, which would step
// around the access right the password stands for.
// Returns the size of the file.
int64_t CheckFileHeader(const std::string& path);

}  // namespace zelvik::ado::mdb
