-- What `keshist months` reads, as one aggregate for the sqlite3 program:
-- the days' totals (kind 0 calls, 1 new users, 2 uploads, 3 downloads) and
-- the activity counters added up by month, with the same figures and
-- column names as `keshist months --format csv`.
.headers on
.mode csv
WITH figures AS (
  SELECT substr(day, 1, 7) AS period,
         sum(CASE kind WHEN 0 THEN count ELSE 0 END) AS callers,
         sum(CASE kind WHEN 1 THEN count ELSE 0 END) AS new_users,
         sum(CASE kind WHEN 2 THEN count ELSE 0 END) AS uploads,
         sum(CASE kind WHEN 3 THEN count ELSE 0 END) AS downloads,
         0 AS messages, 0 AS time_outs, 0 AS carriers_dropped, 0 AS doors, 0 AS pages
    FROM day_totals GROUP BY 1
  UNION ALL
  SELECT substr(day, 1, 7), 0, 0, 0, 0,
         sum(CASE WHEN name IN ('privateMessages', 'publicMessages') THEN value ELSE 0 END),
         sum(CASE name WHEN 'noActivityLogoffs' THEN value ELSE 0 END),
         sum(CASE name WHEN 'droppedCarriers' THEN value ELSE 0 END),
         sum(CASE name WHEN 'doorsEntered' THEN value ELSE 0 END),
         sum(CASE name WHEN 'chatRequests' THEN value ELSE 0 END)
    FROM counters
   WHERE name IN ('privateMessages', 'publicMessages', 'noActivityLogoffs', 'droppedCarriers',
                  'doorsEntered', 'chatRequests')
   GROUP BY 1
)
SELECT period, sum(callers) AS callers, sum(new_users) AS new_users, sum(uploads) AS uploads,
       sum(downloads) AS downloads, sum(messages) AS messages, sum(time_outs) AS time_outs,
       sum(carriers_dropped) AS carriers_dropped, sum(doors) AS doors, sum(pages) AS pages
  FROM figures GROUP BY period ORDER BY period;
