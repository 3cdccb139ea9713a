// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * controls.cpp - values and attributes of controls, and the graph's plot
 * operations.
 *
 * A control's value depends on its kind: a check box 0/1, a ring the value of
 * its chosen item, a colour control 0xRRGGBB, a label and a status line their
 * text; buttons and graphs have none.  Setting a value never raises an event;
 * only the user does.  The int attributes are a table of setters and getters;
 * the graph's text attributes another, of GraphControl setters.  Texts from
 * the viewer are bytes and go through decodeText, and always as plain text.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStringDecoder>

#include <vector>

#include "graph_commands.h"
#include "graph_control.h"
#include "toolkit_p.h"

namespace {

// Resolves a panel and control pair and tells the two failures apart. With an unknown panel *out
// is left as it was, with an unknown control it becomes null, so a caller may touch the record
// only after a return of 0; every function here returns the error at once.
int lookUp(int panel, int control, ControlRecord **out)
{
    if (!findPanel(panel))
        return ERR_BAD_PANEL;
    *out = findControl(panel, control);
    return *out ? 0 : ERR_BAD_CONTROL;
}

// Null for a control of another kind, which the attribute handlers turn into ERR_BAD_ATTRIBUTE.
// The kind is tested first because the static_cast checks nothing itself.
QComboBox *ring(const ControlRecord &c)
{
    return c.kind == ControlKind::Ring ? static_cast<QComboBox *>(c.widget.data()) : nullptr;
}

int setDimmed(ControlRecord &c, int value)
{
    c.widget->setEnabled(value == 0);
    return 0;
}

// Reads the control's own disabled mark, which setEnabled(false) sets, and not isEnabled(), which
// is also false while merely a parent is disabled. What setDimmed stored is thus read back
// whatever the state of the panel around it.
int getDimmed(const ControlRecord &c, int *value)
{
    *value = c.widget->testAttribute(Qt::WA_ForceDisabled) ? 1 : 0;
    return 0;
}

int setRingIndex(ControlRecord &c, int value)
{
    QComboBox *box = ring(c);
    if (!box)
        return ERR_BAD_ATTRIBUTE;
    // Qt would take -1 as "no item chosen"; here it is refused, as is every index in an empty
    // ring. In a ring of 3 items 0 to 2 pass, and 3 gives ERR_BAD_VALUE with the choice unchanged.
    if (value < 0 || value >= box->count())
        return ERR_BAD_VALUE;
    box->setCurrentIndex(value);
    return 0;
}

// The index is a position in the list, not the item's value that GetCtrlVal gives; with no item
// chosen it is -1 and still counts as success.
int getRingIndex(const ControlRecord &c, int *value)
{
    const QComboBox *box = ring(c);
    if (!box)
        return ERR_BAD_ATTRIBUTE;
    *value = box->currentIndex();
    return 0;
}

GraphControl *graph(const ControlRecord &c)
{
    return c.kind == ControlKind::Graph ? static_cast<GraphControl *>(c.widget.data()) : nullptr;
}

int setFirstRowLine(ControlRecord &c, int value)
{
    if (!graph(c))
        return ERR_BAD_ATTRIBUTE;
    if (value < 0)
        return ERR_BAD_VALUE;
    graph(c)->setFirstRowLine(value);
    return 0;
}

int getFirstRowLine(const ControlRecord &c, int *value)
{
    if (!graph(c))
        return ERR_BAD_ATTRIBUTE;
    *value = graph(c)->firstRowLine();
    return 0;
}

int setTimeAxis(ControlRecord &c, int value)
{
    if (!graph(c))
        return ERR_BAD_ATTRIBUTE;
    // Stricter than setDimmed, which takes any non-zero value as true: here 2 or -1 is an error
    // and the axis stays as it is.
    if (value != 0 && value != 1)
        return ERR_BAD_VALUE;
    graph(c)->setTimeAxis(value == 1);
    return 0;
}

int getTimeAxis(const ControlRecord &c, int *value)
{
    if (!graph(c))
        return ERR_BAD_ATTRIBUTE;
    *value = graph(c)->timeAxis() ? 1 : 0;
    return 0;
}

// One row per attribute. The handlers get a record already looked up and, in the getters, a
// pointer already checked for null; those tied to one kind of control test the kind themselves,
// and a getter that fails leaves *value untouched.
struct IntAttribute {
    int attribute;
    int (*set)(ControlRecord &c, int value);
    int (*get)(const ControlRecord &c, int *value);
};

const IntAttribute kIntAttributes[] = {
    {ATTR_DIMMED, setDimmed, getDimmed},
    {ATTR_RING_INDEX, setRingIndex, getRingIndex},
    {ATTR_FIRST_ROW_LINE, setFirstRowLine, getFirstRowLine},
    {ATTR_TIME_AXIS, setTimeAxis, getTimeAxis},
};

const IntAttribute *intAttribute(int attribute)
{
    for (const IntAttribute &a : kIntAttributes)
        if (a.attribute == attribute)
            return &a;
    return nullptr;
}

// The setter is a pointer to a member of GraphControl, so it may be called only once the control
// is known to be a graph; SetCtrlAttribute tests that before the call.
struct GraphText {
    int attribute;
    void (GraphControl::*set)(const QString &text);
};

const GraphText kGraphTexts[] = {
    {ATTR_GRAPH_TITLE, &GraphControl::setTitleText},
    {ATTR_X_AXIS_NAME, &GraphControl::setXAxisName},
    {ATTR_Y_AXIS_NAME, &GraphControl::setYAxisName},
    {ATTR_EMPTY_GRAPH_TEXT, &GraphControl::setHintText},
};

// As lookUp, but a control that exists and is no graph also gives ERR_BAD_CONTROL, so that the
// plot functions need no kind check of their own.
int lookUpGraph(int panel, int control, GraphControl **out)
{
    ControlRecord *c;
    if (const int error = lookUp(panel, control, &c))
        return error;
    if (c->kind != ControlKind::Graph)
        return ERR_BAD_CONTROL;
    *out = static_cast<GraphControl *>(c->widget.data());
    return 0;
}

bool isSampleType(int type)
{
    return type == TYPE_FLOAT || type == TYPE_DOUBLE;
}

/* The samples as doubles: an array of doubles as it is, one of floats
 * widened into `widened`. */
const double *asDoubles(const void *samples, int type, int count, std::vector<double> &widened)
{
    // A null array stays null; addPlot lets one through only for a count of 0 or for an x that
    // PlotY does not have.
    if (!samples || type == TYPE_DOUBLE)
        return static_cast<const double *>(samples);
    const float *floats = static_cast<const float *>(samples);
    widened.assign(floats, floats + count);
    return widened.data();
}

/* PlotY (withX false) and PlotXY alike.  Arrays of doubles are drawn from as
 * they are, without a copy (the viewer's column store holds a whole file);
 * floats are widened into a copy that the trace keeps. */
int addPlot(int panel, int control, bool withX, const void *x, const void *y, int count, int xType,
            int yType, int plotStyle, int pointStyle, int lineStyle, int color)
{
    GraphControl *graph;
    if (const int error = lookUpGraph(panel, control, &graph))
        return error;
    // The x type counts only when there is an x: PlotY passes 0 for it, which is never looked at.
    const bool typesKnown = isSampleType(yType) && (!withX || isSampleType(xType));
    // Null arrays are an error only when there are points to read, so a plot of 0 points may come
    // with null pointers.
    if (count < 0 || !typesKnown || (count > 0 && (!y || (withX && !x))))
        return ERR_BAD_ARGUMENT;
    if (!Is_known_style(plotStyle, pointStyle, lineStyle))
        return ERR_BAD_VALUE;
    // Only the low 24 bits are kept: 0xFF12AB34 becomes 0x12AB34.
    const unsigned rgb = unsigned(color) & 0xFFFFFF;
    // Borrowing needs every array in use to be of doubles, and the caller must then keep them
    // alive and in place as long as the trace is drawn. With float x and double y, say, both go
    // through addTrace below.
    if (yType == TYPE_DOUBLE && (!withX || xType == TYPE_DOUBLE))
        return graph->addBorrowedTrace(withX ? static_cast<const double *>(x) : nullptr,
                                       static_cast<const double *>(y), count, plotStyle, pointStyle, lineStyle, rgb);
    // These vectors end with this function, so xs and ys are good only during the call of
    // addTrace, which has to take its own copy.
    std::vector<double> widenedX, widenedY;
    const double *xs = withX ? asDoubles(x, xType, count, widenedX) : nullptr;
    const double *ys = asDoubles(y, yType, count, widenedY);
    return graph->addTrace(xs, ys, count, plotStyle, pointStyle, lineStyle, rgb);
}

}  // namespace

// Reads the bytes as UTF-8, and if any of them do not fit, the whole text again as Latin-1. The
// bytes C2 B5 give a micro sign as UTF-8; a lone B5 is invalid there and gives the same sign by
// the second way.
QString decodeText(const char *text)
{
    const QByteArrayView bytes(text);
    // Stateless makes a character cut off at the end of the text an error, instead of a beginning
    // kept for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result is turned into a QString, so the type must be spelled
    // out here: with auto, hasError() would be asked before anything was decoded.
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

int SetCtrlVal(int panel, int control, int value)
{
    ControlRecord *c;
    if (const int error = lookUp(panel, control, &c))
        return error;
    switch (c->kind) {
    case ControlKind::CheckBox:
        static_cast<QCheckBox *>(c->widget.data())->setChecked(value != 0);
        return 0;
    case ControlKind::Ring: {
        // Finds the item by the value it carries, not by its position: in a ring whose items carry
        // 10 and 20, the value 20 chooses index 1. A value that no item carries leaves the choice
        // alone.
        const int index = ring(*c)->findData(value);
        if (index < 0)
            return ERR_BAD_VALUE;
        ring(*c)->setCurrentIndex(index);
        return 0;
    }
    case ControlKind::Color:
        static_cast<ColorButton *>(c->widget.data())->setRgb(unsigned(value));
        return 0;
    default:
        return ERR_BAD_ATTRIBUTE;  // buttons, labels and graphs hold no value
    }
}

int SetCtrlVal(int panel, int control, const char *text)
{
    ControlRecord *c;
    if (const int error = lookUp(panel, control, &c))
        return error;
    if (!text)
        return ERR_BAD_ARGUMENT;
    switch (c->kind) {
    case ControlKind::Label:
        setLabelText(static_cast<QLabel *>(c->widget.data()), decodeText(text));
        return 0;
    case ControlKind::Status:
        static_cast<StatusLine *>(c->widget.data())->setMessage(decodeText(text));
        return 0;
    default:
        return ERR_BAD_ATTRIBUTE;  // the other kinds hold no text value
    }
}

int GetCtrlVal(int panel, int control, int *value)
{
    ControlRecord *c;
    if (const int error = lookUp(panel, control, &c))
        return error;
    if (!value)
        return ERR_BAD_ARGUMENT;
    switch (c->kind) {
    case ControlKind::CheckBox:
        *value = static_cast<QCheckBox *>(c->widget.data())->isChecked() ? 1 : 0;
        return 0;
    case ControlKind::Ring:
        // With no item chosen currentData() is empty and toInt() would make it 0, which could pass
        // for a real item's value.
        if (ring(*c)->currentIndex() < 0)
            return ERR_BAD_VALUE;
        *value = ring(*c)->currentData().toInt();
        return 0;
    case ControlKind::Color:
        *value = int(static_cast<ColorButton *>(c->widget.data())->rgb());
        return 0;
    default:
        return ERR_BAD_ATTRIBUTE;
    }
}

int SetCtrlAttribute(int panel, int control, int attribute, int value)
{
    ControlRecord *c;
    if (const int error = lookUp(panel, control, &c))
        return error;
    const IntAttribute *a = intAttribute(attribute);
    return a ? a->set(*c, value) : ERR_BAD_ATTRIBUTE;
}

int GetCtrlAttribute(int panel, int control, int attribute, int *value)
{
    ControlRecord *c;
    if (const int error = lookUp(panel, control, &c))
        return error;
    // The attribute is judged before the pointer, so an unknown attribute with a null pointer
    // gives ERR_BAD_ATTRIBUTE.
    const IntAttribute *a = intAttribute(attribute);
    if (!a)
        return ERR_BAD_ATTRIBUTE;
    return value ? a->get(*c, value) : ERR_BAD_ARGUMENT;
}

int SetCtrlAttribute(int panel, int control, int attribute, const char *text)
{
    ControlRecord *c;
    if (const int error = lookUp(panel, control, &c))
        return error;
    // The one text attribute of a status line, handled apart because the table below holds setters
    // of GraphControl alone.
    if (attribute == ATTR_STATUS_SUGGESTIONS) {
        if (c->kind != ControlKind::Status)
            return ERR_BAD_ATTRIBUTE;
        if (!text)
            return ERR_BAD_ARGUMENT;
        static_cast<StatusLine *>(c->widget.data())->setSuggestions(decodeText(text));
        return 0;
    }
    for (const GraphText &t : kGraphTexts) {
        if (t.attribute != attribute)
            continue;
        if (c->kind != ControlKind::Graph)
            return ERR_BAD_ATTRIBUTE;
        if (!text)
            return ERR_BAD_ARGUMENT;
        (static_cast<GraphControl *>(c->widget.data())->*t.set)(decodeText(text));
        return 0;
    }
    return ERR_BAD_ATTRIBUTE;
}

// The unnamed int before the colour is accepted and ignored, here and in PlotXY.
int PlotY(int panel, int control, const void *yArray, int numberOfPoints, int yDataType,
          int plotStyle, int pointStyle, int lineStyle, int, int color)
{
    return addPlot(panel, control, false, nullptr, yArray, numberOfPoints, 0, yDataType, plotStyle,
                   pointStyle, lineStyle, color);
}

int PlotXY(int panel, int control, const void *xArray, const void *yArray, int numberOfPoints,
           int xDataType, int yDataType, int plotStyle, int pointStyle, int lineStyle, int,
           int color)
{
    return addPlot(panel, control, true, xArray, yArray, numberOfPoints, xDataType, yDataType,
                   plotStyle, pointStyle, lineStyle, color);
}

int SetPlotAttribute(int panel, int control, int plotHandle, int attribute, const char *text)
{
    GraphControl *graph;
    if (const int error = lookUpGraph(panel, control, &graph))
        return error;
    if (attribute != ATTR_PLOT_LG_TEXT)
        return ERR_BAD_ATTRIBUTE;
    if (!text)
        return ERR_BAD_ARGUMENT;
    // Handles count from 1 and the graph's traces from 0: with 3 traces, handle 3 is trace 2,
    // while 0 and 4 are refused.
    if (plotHandle < 1 || plotHandle > graph->traceCount())
        return ERR_BAD_VALUE;
    graph->setTraceName(plotHandle - 1, decodeText(text));
    return 0;
}

int SetPlotAttribute(int panel, int control, int plotHandle, int attribute, int value)
{
    GraphControl *graph;
    if (const int error = lookUpGraph(panel, control, &graph))
        return error;
    if (attribute != ATTR_PLOT_NUMBER)
        return ERR_BAD_ATTRIBUTE;
    if (plotHandle < 1 || plotHandle > graph->traceCount() || value < 1 || value > 10)
        return ERR_BAD_VALUE;
    graph->setTraceNumber(plotHandle - 1, value);
    return 0;
}

int GraphKeysPopup(int panel, int control)
{
    GraphControl *graph;
    if (const int error = lookUpGraph(panel, control, &graph))
        return error;
    // The local variable graph does not hide the namespace here, as a name before :: is looked up
    // among namespaces and types only.
    graph::runGraphCommand(graph, graph::Command::KeysAndMouse);
    return 0;
}

/* The graph is redrawn on the event loop's next turn whatever `refresh` says:
 * the plots that usually follow at once are drawn in the same picture, and
 * the window never shows the empty graph between two files. */
int DeleteGraphPlot(int panel, int control, int plotHandle, int)
{
    GraphControl *graph;
    if (const int error = lookUpGraph(panel, control, &graph))
        return error;
    if (plotHandle != ALL_PLOTS)
        return ERR_BAD_VALUE;  // plots are only ever removed all together
    graph->removeAllTraces();
    return 0;
}
