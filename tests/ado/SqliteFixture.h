#pragma once

// The SQLite files of the provider tests come from the shared test support.
#include <sqlite3.h>

#include "support/SqliteFile.h"
