(SET 'A (LIST 1 2)
(PRINT "abc