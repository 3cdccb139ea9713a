// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph.cpp - turns the store and the settings into the main window's traces:
 * trace c shows column c in the style of settings row c, against the row
 * number, or in X-data mode against column 0 (which is then no trace).  Each
 * trace is named as its settings row is ("Trace 2"), so that the legend, the
 * readout and the settings window agree.  drawn_setting keeps the settings
 * of the last drawing, so that the settings window can tell whether the graph
 * still shows what `setting` holds.
 */
#include <cstdio>

#include "lumetra2.h"

Setting drawn_setting;

void Trace_name(int c, char *name, size_t size)
{
    const char *word = open_report.heading ? open_report.heading_word[c] : "";
    if (word[0] != '\0')
        snprintf(name, size, "Trace %d: %s", c + 1, word);
    else
        snprintf(name, size, "Trace %d", c + 1);
}

void Refresh_Graph(int c)
{
    int plot;
    if (setting.x_data == 0)
        plot = PlotY(panelHandle, MAIN_GRAPH, data.column[c], data.num_points, TYPE_DOUBLE,
                     setting.plot_style[c], setting.point_style[c], setting.line_style[c], 1,
                     setting.color[c]);
    else
        plot = PlotXY(panelHandle, MAIN_GRAPH, data.column[0], data.column[c], data.num_points,
                      TYPE_DOUBLE, TYPE_DOUBLE, setting.plot_style[c], setting.point_style[c],
                      setting.line_style[c], 1, setting.color[c]);
    char name[TRACE_NAME_SIZE];
    Trace_name(c, name, sizeof name);
    SetPlotAttribute(panelHandle, MAIN_GRAPH, plot, ATTR_PLOT_LG_TEXT, name);
    SetPlotAttribute(panelHandle, MAIN_GRAPH, plot, ATTR_PLOT_NUMBER, c + 1);  /* its digit key: "Trace 2" is 2 */
}

void Refresh_Graph_all(void)
{
    drawn_setting = setting;
    DeleteGraphPlot(panelHandle, MAIN_GRAPH, ALL_PLOTS, 1);
    int first = setting.x_data != 0 ? 1 : 0;
    for (int c = first; c < MAX_COLUMNS && c < data.num_columns; c++)
        Refresh_Graph(c);

    /* Written every time, empty or not, so that no label of an earlier file stays. */
    SetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_GRAPH_TITLE, status.graph_title);
    SetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_X_AXIS_NAME, status.x_axis_name);
    SetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_Y_AXIS_NAME, status.y_axis_name);
    Refresh_Graph_hint();
}

int graphMain(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)control; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT)
        Refresh_Suggestions();
    return 0;
}
