// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader needs of the rest of the viewer, so that its tests run it
// alone: the records it fills (as data.cpp and open_report.cpp keep them) and
// the redraw and status line Open asks for at the end, which have no window here,
// and the store's readying (the tests' store is their own).
#include "lumetra2.h"

Data data;
Status status;

OpenReport open_report;

void Refresh_Graph_all(void) {}

void Ready_store_for(long long) {}

void Refresh_Status_line(const char *, int) {}
