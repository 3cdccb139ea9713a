// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * viewer_fixture.h - a test fixture that starts the viewer as main does, up to
 * the event loop (both panels loaded, the main window shown, every table and
 * record in its starting state), and takes it down again afterwards.
 */
#ifndef LUMETRA2_VIEWER_FIXTURE_H
#define LUMETRA2_VIEWER_FIXTURE_H

#include <gtest/gtest.h>
#include <string>

#include "graph_control.h"
#include "lumetra2.h"
#include "modal_dialogs.h"
#include "temp_folder.h"
#include "toolkit_p.h"
#include "toolkit_qt.h"

class ViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start_viewer(true));
    }

    void TearDown() override
    {
        Stop_viewer();
        data = Data{};
        setting = pre_setting = drawn_setting = Setting{};
        open_report = ReadReport{};
        open_outcome = ReadOutcome{};
        Forget_suggestions();
    }

public:  /* for tables of cases in tests */
    GraphControl *graph() const { return GraphWidget(panelHandle, MAIN_GRAPH); }
    std::string statusText() const
    {
        return static_cast<StatusLine *>(CtrlWidget(panelHandle, MAIN_STATUS))->wholeText().toStdString();
    }

    /* Writes a data file into a folder that lives as long as the test. */
    std::string writeFile(const std::string &name, const std::string &contents)
    {
        return dir.write(name, contents);
    }

    TempFolder dir;
};

#endif
