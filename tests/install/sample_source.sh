# Shared by the install tests: a scratch folder, the bundled sample source,
# its configuration and an empty SQLite result database; and checks that
# fail the test with a message.
set -euo pipefail
mkdir -p "$ZELVIK_TEST_TMP_DIR"
work="$(mktemp -d "$ZELVIK_TEST_TMP_DIR/$(basename "$0").XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Only what the test sets may steer the installed tree.
unset ZELVIK_REGISTRY_DIR ZELVIK_SYSTEM_DIR ZELVIK_MESSAGES_DIR ZELVIK_MDB_HELPER \
  ZELVIK_MDB_TIME_LIMIT ZELVIK_WINDOW_BACKEND

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

expect_in() {  # expect_in TEXT NEEDLE WHAT
  [[ "$1" == *"$2"* ]] || fail "$3: '$2' is not in: $1"
}

make_sample() {
  mkdir -p "$work/system"
  cat "$ZELVIK_SOURCE_DIR"/samples/demo/sales/*.sql | sqlite3 "$work/sales.db"
  cp "$ZELVIK_SOURCE_DIR/samples/demo/sales/ETLConfig.xml" "$work/system/"
  sqlite3 "$work/results.db" "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT,
    TableName TEXT, ColumnName TEXT, ErrInfo TEXT)"
}

# The sample's five problems, as any host prints them, and the rows stored.
expect_sample_problems() {  # expect_sample_problems OUTPUT STATUS WHAT
  [ "$2" -eq 1 ] || fail "$3 exited with $2, not 1: $1"
  expect_in "$1" "[T] Shipments: 数据源中的表 Shipments 不存在！" "$3"
  expect_in "$1" "[C] Orders.Discount" "$3"
  expect_in "$1" "verdict: False" "$3"
  local rows
  rows="$(sqlite3 "$work/results.db" "SELECT Type || ' ' || TableName || '.' || ColumnName
    FROM Zelvik_ErrInfo ORDER BY rowid")"
  [ "$rows" = "C Customers.CompanyName
C Orders.Freight
C Orders.ShipRegion
C Orders.Discount
T Shipments." ] || fail "$3: the result table holds: $rows"
}
