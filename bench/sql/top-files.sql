-- What `keshist top files --all` reads, for the sqlite3 program: the ten
-- first of all time's download totals (list 0, period ''), equal counts by
-- name, with the same columns as `keshist top files --all --format csv`.
.headers on
.mode csv
SELECT row_number() OVER (ORDER BY count DESC, name) AS rank, count AS downloads, name AS file
  FROM top_totals WHERE list = 0 AND period = '' ORDER BY count DESC, name LIMIT 10;
