(DEFUN H () Y)(SET 'Y 1)(PRINT (H))
(PRINT (COND ((NULL 1) 1) (T 2 3)))
(DEFUN F (N) (COND ((ZEROP N) 0) (T (+ 2 (F (- N 1))))))(PRINT (F 10))
