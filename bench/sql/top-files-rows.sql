-- What `keshist top files --all` lists, counted from the downloads
-- themselves, with the same columns as `keshist top files --all --format
-- csv`. bench.sh checks that keshist and top-files.sql agree with it.
.headers on
.mode csv
SELECT row_number() OVER (ORDER BY count(*) DESC, file_name) AS rank, count(*) AS downloads,
       file_name AS file
  FROM downloads GROUP BY file_name ORDER BY rank LIMIT 10;
