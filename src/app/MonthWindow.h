#pragma once
// The one-month window of the daily ledger: true while the old date (oy, om, od) still lies
// inside the window that ends on the current date (cy, cm, cd). A date after the current one
// is in no window that ends today (a clock set back): it is not inside, and not older either.
bool isTheSameMonth(int cy, int cm, int cd, int oy, int om, int od);
