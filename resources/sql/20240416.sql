-- The missing-file check of the database window marks songs whose file is gone.
ALTER TABLE SONGS ADD COLUMN IS_ORPHAN CHAR(1);
