-- What `keshist months` lists, counted from the rows themselves: a row a
-- month that holds a call or an event, with the same figures and column
-- names as `keshist months --format csv`. bench.sh checks that keshist and
-- months.sql agree with it.
.headers on
.mode csv
WITH figures AS (
  SELECT substr(call_date, 1, 7) AS period, count(*) AS callers, 0 AS new_users, 0 AS uploads,
         0 AS downloads, 0 AS messages, 0 AS time_outs, 0 AS carriers_dropped, 0 AS doors,
         0 AS pages
    FROM calls GROUP BY 1
  UNION ALL
  SELECT substr(day, 1, 7), 0, count(*), 0, 0, 0, 0, 0, 0, 0 FROM new_users GROUP BY 1
  UNION ALL
  SELECT substr(day, 1, 7), 0, 0, count(*), 0, 0, 0, 0, 0, 0 FROM uploads GROUP BY 1
  UNION ALL
  SELECT substr(day, 1, 7), 0, 0, 0, count(*), 0, 0, 0, 0, 0 FROM downloads GROUP BY 1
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
