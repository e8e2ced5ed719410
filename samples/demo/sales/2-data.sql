INSERT INTO Customers VALUES ('ALFKI', 'Alfreds Futterkiste', NULL, 5000.00);
INSERT INTO Customers VALUES ('BONAP', 'Bon app''', 'Provence', 2500.00);
INSERT INTO Customers VALUES ('CHOPS', 'Chop-suey Chinese', 'Bern', 1200.00);

INSERT INTO Orders VALUES (10248, 'ALFKI', '2024-07-04', 32.38, NULL);
INSERT INTO Orders VALUES (10249, 'BONAP', '2024-07-05', 11.61, 'Provence');
INSERT INTO Orders VALUES (10250, 'CHOPS', '2024-07-08', 65.83, '');

INSERT INTO "Order Details" VALUES (10248, 11, 12, 14.00);
INSERT INTO "Order Details" VALUES (10248, 42, 10, 9.80);
INSERT INTO "Order Details" VALUES (10249, 14, 9, 18.60);
