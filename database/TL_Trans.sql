-- DBTemplet/TL_Trans.mdb: the empty template of a shift-data file, which carries one duty's
-- records out of the live databases into the archive. It is the archive's twin: the same tables,
-- and the same cascades, because the import renumbers a duty or a check-out in the shift-data
-- file before it copies the rows across.

-- @include Stat.sql
