' DEMO.BAS - a small QuickBASIC 4.5 program to show what VERTO changes
DEFINT A-Z
'$INCLUDE: 'qb.bi'
TYPE RegType
   ax AS INTEGER
   bx AS INTEGER
   cx AS INTEGER
   dx AS INTEGER
   bp AS INTEGER
   si AS INTEGER
   di AS INTEGER
   flags AS INTEGER
END TYPE
DECLARE SUB ShowTotal (label$, amount!)
CONST MaxItems = 5, TaxRate = .08
COMMON SHARED title$, count AS INTEGER
DIM SHARED prices(1 TO MaxItems) AS SINGLE, names$(1 TO MaxItems)
DIM regs AS RegType

CLS 0
title$ = "Corner Shop"
FOR i = 1 TO MaxItems
   READ names$(i), prices(i)
NEXT i

' Ask DOS for the date (function 2Ah of interrupt 21h)
regs.ax = &H2A00
CALL INTERRUPT(&H21, regs, regs)
PRINT title$; " - day"; regs.dx AND &HFF

total! = 0
FOR i = 1 TO MaxItems
   SELECT CASE prices(i)
      CASE IS > 2: PRINT names$(i); " (dear)"
      CASE ELSE: PRINT names$(i)
   END SELECT
   total! = total! + prices(i)
NEXT i
IF NOT (total! > 0) THEN PRINT "Nothing sold": END
CALL ShowTotal("Total", total! * (1 + TaxRate))
VIEW PRINT 1 TO 24
END

DATA "Bread", 1.25, "Milk", .99, "Cheese", 3.5, "Apples", 2.1, "Tea", 2.75

SUB ShowTotal (label$, amount!)
   STATIC calls AS INTEGER, last!
   calls = calls + 1
   PRINT label$; ": "; USING "###.##"; amount!
   p = VARPTR(label$)
END SUB
