// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader needs of the rest of the viewer, so that its tests run it
// alone: the records it fills (as data.cpp keeps them) and the redraw Open
// asks for at the end, which has no graph to draw here.
#include "lumetra2.h"

Data data;
Status status;

void Refresh_Graph_all(void) {}
