-- The SQL Server database that scripts/test serves to the tests through the
-- TDS test server. Tests only read it, but for ConformanceResults, which the
-- conformance suite's write case empties and fills; it has columns beyond
-- the five a result write names, as a host's result table may. Tests that
-- store check runs start servers of their own (support/SqlServerDatabase.h),
-- since every connection to one server sees the same database.
CREATE SCHEMA sales
GO
CREATE TABLE dbo.Customers (
    CustomerID int NOT NULL PRIMARY KEY,
    Name nvarchar(50) NOT NULL,
    City varchar(30) NULL,
    Region nvarchar(20) NULL,
    Balance decimal(18,2) NULL,
    Joined datetime NULL
);
INSERT INTO Customers VALUES (1, N'Alice', 'Berlin', N'North', 120.50, '2020-01-15 10:30:00');
INSERT INTO Customers VALUES (2, N'王小明', 'Paris', N'', -3.25, '2021-06-01');
INSERT INTO Customers VALUES (3, N'Chloé', NULL, NULL, NULL, NULL);
GO
CREATE TABLE sales.Orders (OrderID int NOT NULL PRIMARY KEY, Amount decimal(18,2) NOT NULL);
INSERT INTO sales.Orders VALUES (10, 99.95);
GO
CREATE VIEW dbo.CustomerNames AS SELECT Name FROM dbo.Customers;
GO
CREATE TABLE [dbo].[Order Lines] (Qty int NOT NULL);
CREATE TABLE [dbo].[odd]]name] ([Qty]]x] int NOT NULL);
CREATE TABLE [dbo].[it's] ([it's col] nvarchar(10) NULL);
INSERT INTO [it's] VALUES (N'x');
CREATE TABLE [dbo].[客户] ([姓名] nvarchar(20) NOT NULL);
INSERT INTO [客户] VALUES (N'张三');
GO
CREATE TABLE dbo.AllTypes (
    c_char char(10), c_varchar varchar(50), c_varcharmax varchar(max), c_nchar nchar(10),
    c_nvarchar nvarchar(50), c_nvarcharmax nvarchar(max), c_text text, c_ntext ntext,
    c_decimal decimal(18,2), c_numeric numeric(10,4), c_money money, c_smallmoney smallmoney,
    c_int int, c_smallint smallint, c_tinyint tinyint, c_bigint bigint, c_bit bit,
    c_float float, c_real real, c_datetime datetime, c_smalldatetime smalldatetime,
    c_date date, c_time time(7), c_datetime2 datetime2(7), c_datetimeoffset datetimeoffset(7),
    c_guid uniqueidentifier, c_binary binary(8), c_varbinary varbinary(16),
    c_varbinarymax varbinary(max), c_image image
);
INSERT INTO dbo.AllTypes (c_char, c_varchar, c_nvarchar, c_decimal, c_money, c_int, c_bit,
    c_float, c_datetime, c_date, c_guid)
VALUES ('abc', 'hello', N'中文', 12345.67, 922337203685.4775, 123456, 1, 3.5,
    '2024-02-29 23:59:59.997', '2024-02-29', '6F9619FF-8B86-D011-B42D-00C04FC964FF');
GO
CREATE TABLE dbo.ConformanceResults (ID int IDENTITY(1,1) PRIMARY KEY, Type nvarchar(10),
    TypeValue nvarchar(10), TableName nvarchar(255), ColumnName nvarchar(255),
    ErrInfo nvarchar(4000), Stored datetime DEFAULT GETDATE());
INSERT INTO ConformanceResults (Type, TypeValue, TableName, ColumnName, ErrInfo)
    VALUES (N'S', N'conn', N'', N'', N'an earlier run');
GO
