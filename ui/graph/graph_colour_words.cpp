// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_colour_words.cpp - colours in words (see graph_colour_words.h).  The
 * list holds the settings window's first colours and the plain names a user
 * would say; the nearest is found with the "redmean" weights, closer to what
 * the eye calls near than plain RGB distance.
 */
#include "graph_colour_words.h"

namespace graph {
namespace {

struct NamedColour {
    const char *name;
    unsigned rgb;
};

const NamedColour kColourNames[] = {
    {"black", 0x000000},     {"grey", 0x808080},       {"light grey", 0xC8C8C8}, {"white", 0xFFFFFF},
    {"red", 0xFF0000},       {"dark red", 0x800000},   {"orange", 0xFF8C00},     {"brown", 0x8B4513},
    {"yellow", 0xFFFF00},    {"olive", 0x808000},      {"green", 0x00FF00},      {"dark green", 0x008000},
    {"cyan", 0x00FFFF},      {"teal", 0x008080},       {"blue", 0x0000FF},       {"dark blue", 0x000080},
    {"light blue", 0x87CEEB}, {"purple", 0x800080},    {"purple", 0x9370DB},     {"magenta", 0xFF00FF},
    {"pink", 0xFFB6C1},
};

double colourDistance(unsigned a, unsigned b)
{
    const int r1 = (a >> 16) & 0xFF, g1 = (a >> 8) & 0xFF, b1 = a & 0xFF;
    const int r2 = (b >> 16) & 0xFF, g2 = (b >> 8) & 0xFF, b2 = b & 0xFF;
    const double mean = (r1 + r2) / 2.0;
    const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return (2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db;
}

}  // namespace

QString colourWord(unsigned rgb)
{
    const NamedColour *nearest = &kColourNames[0];
    for (const NamedColour &c : kColourNames)
        if (colourDistance(rgb, c.rgb) < colourDistance(rgb, nearest->rgb))
            nearest = &c;
    return QString::fromLatin1(nearest->name);
}

QString colourHex(unsigned rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace graph
