#pragma once
// The stock printouts a menu item opens at once, without a window of their own.

// VIEW ITEM CODING: the item list in a new viewer.
void PrintItemCoding();
