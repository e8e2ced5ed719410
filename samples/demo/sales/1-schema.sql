-- The bundled sample source: a small sales database, read as a desktop
-- database file. Declared types give the column metadata the checks see.
CREATE TABLE Customers (
  CustomerID  CHAR(5),
  CompanyName VARCHAR(40),
  Region      VARCHAR(15),
  CreditLimit DECIMAL(12,2)
);

CREATE TABLE Orders (
  OrderID    INTEGER,
  CustomerID CHAR(5),
  OrderDate  DATE,
  Freight    DECIMAL(10,2),
  ShipRegion VARCHAR(15)
);

CREATE TABLE "Order Details" (
  OrderID   INTEGER,
  ProductID INTEGER,
  Quantity  SMALLINT,
  UnitPrice DECIMAL(10,2)
);
