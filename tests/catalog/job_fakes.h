#pragma once

// Test doubles for the job runner: a progress window without widgets, a clock the test moves and
// a fixture that installs them and a fake tag reader.

#include "catalog/job_runner.h"
#include "catalog/process_param.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include <gtest/gtest.h>

class FakeProgressUi : public ProgressUi {
public:
    void setBarPosition(int percent) override
    {
        bar = percent;
        barHistory << percent;
    }
    int barPosition() const override { return bar; }
    void setMarquee(bool on) override { marquee = on; }
    void setCancelEnabled(bool on) override { cancelEnabled = on; }
    void setCaption(const QString &text) override
    {
        captionText = text;
        captions << text;
    }
    QString caption() const override { return captionText; }
    void setCaptionHint(const QString &text) override { hint = text; }
    QString captionHint() const override { return hint; }
    void setProgressText(const QString &text) override { progressText = text; }
    void finish() override { ++finished; }
    void closeNow() override { ++closedNow; }
    QWidget *messageParent() override { return nullptr; }

    int bar = 0;
    QVector<int> barHistory;
    bool marquee = false;
    bool cancelEnabled = true;
    QString captionText, hint, progressText;
    QStringList captions;
    int finished = 0;
    int closedNow = 0;
};

// Installs a FakeProgressUi, a clock that advances by `step` ms on every reading, and a pump that
// counts and runs `onPump`; the tag reader fills the title from the file's base name.
class JobRunnerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    JobRunner &runner() { return JobRunner::instance(); }

    FakeProgressUi ui;
    qint64 clockMs = 1'000'000;
    qint64 step = 0;
    int pumps = 0;
    std::function<void()> onPump;
};
