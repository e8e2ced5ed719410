#pragma once

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/providers/odbc/OdbcColumn.h"

namespace zelvik::ado::sqlserver {

// The field a SQL Server column becomes, as the server's OLE DB provider
// reports it to the data access layer: it predates the max types, which it
// sees as text, ntext and image, and the date and time types of SQL Server
// 2008, which it sees as nvarchar of their literal's length.
ColumnInfo SqlServerColumnInfo(const odbc::OdbcColumn& column);

}  // namespace zelvik::ado::sqlserver
