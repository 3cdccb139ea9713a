// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_colour_words.h - a colour told in words, for a screen reader: the
 * nearest of a short list of names, so "Trace 2 (red)" and the settings
 * window's "Trace 2 colour: red" say the same of the same colour.
 */
#ifndef LUMETRA2_GRAPH_COLOUR_WORDS_H
#define LUMETRA2_GRAPH_COLOUR_WORDS_H

#include <QString>

namespace graph {

/* The nearest of the list ("red", "dark blue", "grey") to 0xRRGGBB. */
QString colourWord(unsigned rgb);
/* "#FF0000". */
QString colourHex(unsigned rgb);

}  // namespace graph

#endif
