; comment
(SET 'X '(A "b" 1E3 .5 5. -2147483648))
(PRINT ((LAMBDA (X) (LIST X X)) X))
(= 1 X)(A))(B)
