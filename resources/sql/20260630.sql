-- Start and end positions saved before this version are not carried over: every song plays whole again.
UPDATE SONGS SET START_POS = 0, END_POS = 0;
