(DEFUN G (A &REST R) R)
(PRINT (G 1 2 3))
(PRINT (G 1))
(G)
