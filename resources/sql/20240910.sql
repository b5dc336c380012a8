-- Lists are read by songlist in PROG order; imports look songs up by file name.
CREATE INDEX SONGS_BY_LIST ON SONGS (ID_SONGLIST, PROG);
CREATE INDEX SONGS_BY_FILENAME ON SONGS (FILENAME);
