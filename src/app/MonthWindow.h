#pragma once
// The one-month window of the daily ledger: true while the old date (oy, om, od) still lies
// inside the window that ends on the current date (cy, cm, cd).
bool isTheSameMonth(int cy, int cm, int cd, int oy, int om, int od);
