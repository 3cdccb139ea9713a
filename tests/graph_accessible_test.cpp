// SPDX-License-Identifier: GPL-3.0-or-later
// The graph as a screen reader meets it, read through Qt's accessibility
// interfaces as its AT-SPI bridge reads them, on a shown 800x600 control:
// the chart's children (a trace each, named as the legend names it and
// described by its samples in view), which follow a zoom and a hidden trace
// with the events a reader hears; the data cursor's sample as the focused
// child, its name the readout's at each step.  The trend word's rule and
// the trace's words are tables.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <cmath>
#include <vector>

#include "graph_control.h"
#include "graph_interaction.h"
#include "graph_trace_words.h"
#include "heard_events.h"
#include "shown_graph.h"

namespace {

std::vector<double> wave(int count, double periods)
{
    std::vector<double> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) v[size_t(i)] = std::sin(2 * M_PI * periods * i / count);
    return v;
}

TEST(TrendWordTest, TheRuleOfTheWord)
{
    const struct {
        const char *what;
        std::vector<double> values;
        const char *word;
    } cases[] = {
        {"none", {}, "flat"},
        {"one", {5}, "flat"},
        {"all the same", {3, 3, 3, 3}, "flat"},
        {"a ramp", {0, 1, 2, 3, 4}, "rising"},
        {"a noisy ramp", {0, 0.3, 0.1, 0.6, 0.4, 0.9, 0.7, 1.0}, "rising"},
        {"a decay", {8, 4, 2, 1, 0.5, 0.25}, "falling"},
        {"one step up", {0, 0, 0, 5, 5, 5}, "rising"},
        {"a hump: up and back", {0, 2, 5, 2, 0}, "oscillating"},
        {"two periods", wave(200, 2), "oscillating"},
        {"noise about a level only crosses once", {0, 1, 0.55, 0.45, 0.52, 0.48, 1, 0.9}, "rising"},
        {"at the ends of the doubles", {-1.7976931348623157e308, 0, 1.7976931348623157e308}, "rising"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(graph::trendWord(graph::trendOf(c.values)).toStdString(), c.word) << c.what;
}

TEST(TraceWordsTest, WhatATraceSaysOfItsSamplesInView)
{
    graph::TraceStatistics s;
    EXPECT_EQ(graph::traceWords(s, graph::Trend::Flat, false).toStdString(), "no samples in view");
    s.samples = 4;
    s.gaps = 1;
    s.min = -2.5;
    s.xAtMin = 3;
    s.max = 10;
    s.xAtMax = 0.25;
    s.first = 10;
    s.last = -2.5;
    EXPECT_EQ(graph::traceWords(s, graph::Trend::Falling, false).toStdString(),
              "4 samples in view, 1 gap; min -2.5 at x 3; max 10 at x 0.25; first 10, last -2.5; falling");
    s.xAtMin = 1700000000;
    EXPECT_NE(graph::traceWords(s, graph::Trend::Falling, true).toStdString().find("min -2.5 at x 2023-11-14 22:13:20 UTC"),
              std::string::npos);
}

class GraphAccessibleTest : public ShownGraphTest {
protected:
    void SetUp() override
    {
        ShownGraphTest::SetUp();
        for (int i = 0; i < 100; ++i) {
            rising.push_back(i);
            falling.push_back(200 - 2 * i);
        }
        graph.addTrace(nullptr, rising.data(), 100, 1, 12, 0, 0xc02020);
        graph.addTrace(nullptr, falling.data(), 100, 1, 12, 0, 0x2020c0);
        graph.setTraceName(1, "Trace 2: level");
        settle();
    }

    QAccessibleInterface *chart() { return QAccessible::queryAccessibleInterface(&graph); }
    /* The chart's children that are not widgets: its parts. */
    std::vector<QAccessibleInterface *> parts()
    {
        std::vector<QAccessibleInterface *> found;
        for (int i = 0; i < chart()->childCount(); ++i)
            if (QAccessibleInterface *child = chart()->child(i); child && !child->object()) found.push_back(child);
        return found;
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(&graph, k);
        settle();
    }

    std::vector<double> rising, falling;
};

TEST_F(GraphAccessibleTest, EachShownTraceIsAChildDescribedByItsSamplesInView)
{
    HeardEvents heard;
    settle();
    const auto all = parts();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->role(), QAccessible::ListItem);
    EXPECT_EQ(all[0]->text(QAccessible::Name).toStdString(), "Trace 1");
    EXPECT_EQ(all[1]->text(QAccessible::Name).toStdString(), "Trace 2: level");
    EXPECT_EQ(all[0]->text(QAccessible::Description).toStdString(),
              "100 samples in view; min 0 at x 0; max 99 at x 99; first 0, last 99; rising");
    EXPECT_EQ(all[1]->text(QAccessible::Description).toStdString(),
              "100 samples in view; min 2 at x 99; max 200 at x 0; first 200, last 2; falling");
    EXPECT_EQ(all[0]->parent()->object(), &graph);

    graph.xAxis->setRange(9.5, 20.5);  /* a zoom: the words follow, and the reader hears it */
    settle();
    EXPECT_EQ(parts()[0]->text(QAccessible::Description).toStdString(),
              "11 samples in view; min 10 at x 10; max 20 at x 20; first 10, last 20; rising");
    int told = 0;
    for (const auto &e : heard.events) told += e.type == QAccessible::DescriptionChanged && e.interface == all[0];
    EXPECT_EQ(told, 1);

    QTest::keyClick(&graph, Qt::Key_1);  /* hidden: no longer a child, and the reader hears it go */
    settle();
    ASSERT_EQ(parts().size(), 1u);
    EXPECT_EQ(parts()[0]->text(QAccessible::Name).toStdString(), "Trace 2: level");
    int gone = 0;
    for (const auto &e : heard.events) gone += e.type == QAccessible::ObjectDestroyed;
    EXPECT_EQ(gone, 1);
    EXPECT_NE(chart()->text(QAccessible::Description).toStdString().find("hidden: Trace 1 ("), std::string::npos)
        << chart()->text(QAccessible::Description).toStdString();
}

/* The data cursor's sample is the chart's focused child, its name the
 * readout's text; each step hands the focus to the next sample, which a
 * reader speaks (a name change of what keeps the focus, it may pass over). */
TEST_F(GraphAccessibleTest, TheDataCursorsSampleHasTheFocusAndEachStepIsHeard)
{
    graph.setFocus();
    HeardEvents heard;
    hover(pixelOf(30, 30).toPoint());
    key(Qt::Key_D);
    for (int step = 0; step < 3; ++step) key(Qt::Key_Right);
    QAccessibleInterface *sample = chart()->focusChild();
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(sample->object(), nullptr) << "the sample, not a widget";
    EXPECT_TRUE(sample->state().focused);
    EXPECT_EQ(sample->text(QAccessible::Name), graphReadoutText(&graph));
    EXPECT_EQ(sample->parent()->object(), &graph);
    QStringList told;
    std::vector<QAccessibleInterface *> focused;
    for (const auto &e : heard.events)
        if (e.type == QAccessible::Focus && e.interface && !e.object) {  /* a part, not a widget */
            told << e.name.section('\n', 0, 0);
            focused.push_back(e.interface);
        }
    EXPECT_EQ(told.join(" | ").toStdString(), "Trace 1   row 30 | Trace 1   row 31 | Trace 1   row 32 | Trace 1   row 33");
    ASSERT_EQ(focused.size(), 4u);
    for (size_t i = 1; i < focused.size(); ++i) EXPECT_NE(focused[i], focused[i - 1]) << "the focus moves at each step";
    key(Qt::Key_Escape);
    QAccessibleInterface *after = chart()->focusChild();
    EXPECT_TRUE(!after || after->object()) << "ended: no sample holds the focus";
}

}  // namespace
